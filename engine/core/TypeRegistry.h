// The reflection registry: one registration per class, next to the class. Content, named-event
// linking, callback lists and analytics address classes and their members by name through it.
//
//   void EventObject::reflect(TypeRegistry& r) {
//     r.type<EventObject, DataAsset>("Tamsel.Events.EventObject")
//         .event<&EventObject::OnResponse>("OnResponse")
//         .operation<&EventObject::InvokeEmpty>("Invoke");
//   }
//
// Look-ups walk the base classes, so a subclass publishes what its bases publish. This header is
// the look-up side; registering (`type<T>()` and its builder) needs engine/core/TypeBuilder.h.
#pragma once

#include "engine/core/NamedEvent.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/Value.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

using Json = nlohmann::json;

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
  std::function<Result<void>(void* target, const Json& json, ReferenceResolver* refs)> load;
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

  // Forgets every class and enumeration but the root "Object", so a test can register its own
  // classes under plain names. Nothing registered may still be in use: no live objects, no
  // TypeInfo pointers kept.
  void reset();
  // Counts resets; a cache of look-ups compares it to know when to look again.
  unsigned generation() const { return generation_; }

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
  unsigned generation_ = 0;
};

inline TypeRegistry& registry() {
  return TypeRegistry::instance();
}

}  // namespace engine
