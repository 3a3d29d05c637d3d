// The reflection registry: one registration per class, next to the class. Content, named-event
// linking, callback lists and analytics address classes and their members by name through it.
//
//   void EventObject::reflect(TypeRegistry& r) {
//     r.type<EventObject, DataAsset>("Tamsel.Events.EventObject")
//         .event<&EventObject::OnResponse>("OnResponse")
//         .operation<&EventObject::InvokeEmpty>("Invoke");
//   }
//
// Look-ups walk the base classes, so a subclass publishes what its bases publish.
#pragma once

#include "engine/core/NamedEvent.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// A problem found while reading content: where (a JSON pointer) and what.
struct ContentError {
  std::string path;
  std::string message;

  ContentError& under(std::string_view segment) {
    path = "/" + std::string(segment) + path;
    return *this;
  }
  std::string describe() const { return (path.empty() ? "/" : path) + ": " + message; }
};
using ContentResult = std::optional<ContentError>;  // empty means success

class TypeInfo;

// Resolves reference texts ("asset:<path>", "template:<path>", "#<id>", "#<id>:<Class>") while
// content is read.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // Null with `problem` set when the reference does not resolve to an object of `wanted`.
  virtual Object* resolve(const std::string& ref, const TypeInfo& wanted, std::string& problem) = 0;
};

// Targets are passed as void*: for engine objects the `Object*`, for records their address.
template <class T>
T* targetAs(void* p) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<T*>(static_cast<Object*>(p));
  } else {
    return static_cast<T*>(p);
  }
}
template <class T>
void* targetOf(T* p) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<Object*>(p);
  } else {
    return p;
  }
}

struct FieldInfo {
  std::string name;
  std::type_index type = typeid(void);       // the C++ type of the field
  void* (*address)(void* target) = nullptr;  // where the field lives in a target
  bool isReference = false;                  // an engine-object reference (never saved)
  std::function<ContentResult(void* target, const Json& json, ReferenceResolver* refs)> load;
  std::function<Json(const void* target)> save;
  std::function<Value(const void* target)> read;
};

struct PropertyInfo {
  std::string name;
  std::function<Value(const void* target)> read;
};

struct EventInfo {
  std::string name;
  NamedEvent& (*get)(void* target);
};

struct HandlerInfo {
  std::string name;
  HandlerCall call;
};

// A public operation with no argument or one (text, bool, int, float, object), callable from a
// callback list. `argument` is what the operation takes; an empty Value means none.
struct OperationInfo {
  enum class Takes { Nothing, Text, Bool, Int, Float, Object };
  std::string name;
  Takes takes = Takes::Nothing;
  std::function<void(void* target, const Value& argument)> call;
};

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  const TypeInfo* base() const { return base_; }
  std::type_index cppType() const { return cpp_; }
  bool isObject() const { return isObject_; }
  bool isAbstract() const { return !factory_; }
  bool isA(const TypeInfo& other) const;

  // Creates an instance of an engine-object class; null for abstract classes and records.
  std::unique_ptr<Object> create() const { return factory_ ? factory_() : nullptr; }

  const FieldInfo* field(std::string_view name) const;
  const PropertyInfo* property(std::string_view name) const;
  const EventInfo* event(std::string_view name) const;
  const HandlerInfo* handler(std::string_view name) const;
  // The first handler whose name equals `name` when letter case is ignored.
  const HandlerInfo* handlerIgnoringCase(std::string_view name) const;
  const OperationInfo* operation(std::string_view name) const;
  // Every overload registered under `name`, this class's first.
  std::vector<const OperationInfo*> operations(std::string_view name) const;
  // The overload of `name` that a call with `arg` reaches, as callback lists and clip events
  // choose: one taking the argument, else one taking nothing; an int feeds a float operation
  // (`arg` is converted then). Null when none fits.
  const OperationInfo* operationFor(std::string_view name, Value& arg) const;
  // Fields of this class and its bases, bases first.
  std::vector<const FieldInfo*> allFields() const;

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  friend struct TypeInfoLists;

  std::string name_;
  const TypeInfo* base_ = nullptr;
  std::type_index cpp_ = typeid(void);
  bool isObject_ = false;
  std::function<std::unique_ptr<Object>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<PropertyInfo> properties_;
  std::vector<EventInfo> events_;
  std::vector<HandlerInfo> handlers_;
  std::vector<OperationInfo> operations_;
};

template <class T>
class TypeBuilder;

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, std::int64_t>> values;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // Registers T (once; a second call returns a builder that adds nothing new). `Base` must be
  // registered first, or be void for a root.
  template <class T, class Base = void>
  TypeBuilder<T> type(std::string name);

  template <class E>
  void enumeration(std::string name, std::vector<std::pair<std::string, std::int64_t>> values) {
    enums_[typeid(E)] = EnumInfo{std::move(name), std::move(values)};
  }
  const EnumInfo* enumInfo(std::type_index type) const;

  const TypeInfo* find(std::string_view dottedName) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo& of() const {
    const TypeInfo* t = find(typeid(T));
    return t ? *t : unregistered();
  }
  // The class of an engine object; the root "Object" class when its own class is not registered.
  const TypeInfo& typeOf(const Object& object) const;
  const TypeInfo& unregistered() const { return *root_; }
  std::vector<const TypeInfo*> all() const;

 private:
  TypeRegistry();
  [[noreturn]] static void baseMissing(const std::string& name);
  TypeInfo& add(std::type_index type, std::string name, const TypeInfo* base);

  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
  TypeInfo* root_ = nullptr;
};

inline TypeRegistry& registry() {
  return TypeRegistry::instance();
}

}  // namespace engine

#include "engine/core/FieldCodec.h"

namespace engine {

template <class F>
struct IsReferenceField : std::false_type {};
template <class T>
struct IsReferenceField<Ref<T>> : std::true_type {};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info, bool fresh) : info_(info), fresh_(fresh) {}

  template <auto Member>
  TypeBuilder& field(std::string name) {
    using F = std::remove_reference_t<decltype(std::declval<T&>().*Member)>;
    if (!fresh_) return *this;
    info_.fields_.push_back(FieldInfo{
        std::move(name),
        typeid(F),
        [](void* t) -> void* { return &(targetAs<T>(t)->*Member); },
        IsReferenceField<F>::value,
        [](void* t, const Json& j, ReferenceResolver* refs) {
          return FieldCodec<F>::read(j, targetAs<T>(t)->*Member, refs);
        },
        [](const void* t) {
          return FieldCodec<F>::write(targetAs<T>(const_cast<void*>(t))->*Member);
        },
        [](const void* t) {
          return FieldCodec<F>::value(targetAs<T>(const_cast<void*>(t))->*Member);
        },
    });
    return *this;
  }

  // A read-only value computed by a const operation.
  template <auto Getter>
  TypeBuilder& property(std::string name) {
    if (!fresh_) return *this;
    info_.properties_.push_back(PropertyInfo{
        std::move(name),
        [](const void* t) { return Value((targetAs<T>(const_cast<void*>(t))->*Getter)()); }});
    return *this;
  }

  // A member event, or (given the address of a static one) an event the class shares.
  template <auto Member>
  TypeBuilder& event(std::string name) {
    if (!fresh_) return *this;
    if constexpr (std::is_member_object_pointer_v<decltype(Member)>) {
      info_.events_.push_back(EventInfo{
          std::move(name), [](void* t) -> NamedEvent& { return targetAs<T>(t)->*Member; }});
    } else {
      info_.events_.push_back(
          EventInfo{std::move(name), [](void*) -> NamedEvent& { return *Member; }});
    }
    return *this;
  }

  // A handler takes exactly one argument list: void (T::*)(const Args&), or a class operation
  // void (*)(const Args&) that ignores the target.
  template <auto Method>
  TypeBuilder& handler(std::string name) {
    if (!fresh_) return *this;
    if constexpr (std::is_member_function_pointer_v<decltype(Method)>) {
      info_.handlers_.push_back(HandlerInfo{
          std::move(name), [](void* t, const Args& args) { (targetAs<T>(t)->*Method)(args); }});
    } else {
      info_.handlers_.push_back(
          HandlerInfo{std::move(name), [](void*, const Args& args) { Method(args); }});
    }
    return *this;
  }

  template <auto Method>
  TypeBuilder& operation(std::string name) {
    if (!fresh_) return *this;
    info_.operations_.push_back(makeOperation<Method>(std::move(name), Method));
    return *this;
  }

  TypeBuilder& abstract() {
    info_.factory_ = nullptr;
    return *this;
  }

 private:
  template <auto Method, class R, class C>
  static OperationInfo makeOperation(std::string name, R (C::*)()) {
    return {std::move(name), OperationInfo::Takes::Nothing,
            [](void* t, const Value&) { (targetAs<T>(t)->*Method)(); }};
  }
  template <auto Method, class R, class C, class A>
  static OperationInfo makeOperation(std::string name, R (C::*)(A)) {
    using Arg = std::remove_cvref_t<A>;
    OperationInfo op{std::move(name), OperationInfo::Takes::Nothing, nullptr};
    if constexpr (std::is_same_v<Arg, std::string>) {
      op.takes = OperationInfo::Takes::Text;
    } else if constexpr (std::is_same_v<Arg, bool>) {
      op.takes = OperationInfo::Takes::Bool;
    } else if constexpr (std::is_same_v<Arg, std::int32_t>) {
      op.takes = OperationInfo::Takes::Int;
    } else if constexpr (std::is_same_v<Arg, float>) {
      op.takes = OperationInfo::Takes::Float;
    } else {
      static_assert(std::is_pointer_v<Arg>,
                    "bindable operations take text, bool, int, float or an object");
      op.takes = OperationInfo::Takes::Object;
    }
    op.call = [](void* t, const Value& v) {
      T* self = targetAs<T>(t);
      if constexpr (std::is_pointer_v<Arg>) {
        (self->*Method)(v.object<std::remove_pointer_t<Arg>>());
      } else {
        (self->*Method)(v.as<Arg>().value_or(Arg{}));
      }
    };
    return op;
  }

  TypeInfo& info_;
  bool fresh_;
};

template <class T, class Base>
TypeBuilder<T> TypeRegistry::type(std::string name) {
  if (auto it = byType_.find(typeid(T)); it != byType_.end())
    return TypeBuilder<T>(*it->second, false);
  const TypeInfo* base = nullptr;
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>);
    base = find(typeid(Base));
    if (!base) baseMissing(name);
  } else if constexpr (std::is_base_of_v<Object, T>) {
    base = root_;
  }
  TypeInfo& info = add(typeid(T), std::move(name), base);
  info.isObject_ = std::is_base_of_v<Object, T>;
  if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> &&
                std::is_default_constructible_v<T>) {
    info.factory_ = [] { return std::unique_ptr<Object>(new T()); };
  }
  return TypeBuilder<T>(info, true);
}

}  // namespace engine
