// The builder that `reflect()` functions register a class with: fields with their content codecs,
// properties, events, handlers and bindable operations. Only registering code includes it; look-ups
// need engine/core/TypeRegistry.h alone.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace engine {

template <class F>
struct IsReferenceField : std::false_type {};
template <class T>
struct IsReferenceField<Ref<T>> : std::true_type {};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info, bool fresh) : info_(info), fresh_(fresh) {}

  // `Written`, when given, is a member function called whenever the field is handed out for
  // writing (its address, or a load), for a class that must know when a field may have changed.
  template <auto Member, auto Written = nullptr>
  TypeBuilder& field(std::string name) {
    using F = std::remove_reference_t<decltype(std::declval<T&>().*Member)>;
    if (!fresh_) return *this;
    info_.fields_.push_back(FieldInfo{
        std::move(name),
        typeid(F),
        [](void* t) -> void* {
          written<Written>(t);
          return &(targetAs<T>(t)->*Member);
        },
        IsReferenceField<F>::value,
        [](void* t, const Json& j, ReferenceResolver* refs) {
          written<Written>(t);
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
  template <auto Written>
  static void written(void* t) {
    if constexpr (!std::is_null_pointer_v<decltype(Written)>) (targetAs<T>(t)->*Written)();
  }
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
