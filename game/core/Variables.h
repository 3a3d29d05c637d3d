// Designer variables and the reference records that choose a constant or a variable.
#pragma once

#include "engine/math/Vec.h"
#include "game/core/ScriptableBases.h"

#include <string>

namespace Kestrune::Attributes {

class FloatVariable : public EditableSO {
 public:
  float Value = 0;
  static void reflect(engine::TypeRegistry& r);
};

class IntVariable : public EditableSO {
 public:
  std::int32_t Value = 0;
  static void reflect(engine::TypeRegistry& r);
};

class StringVariable : public EditableSO {
 public:
  std::string Value;
  static void reflect(engine::TypeRegistry& r);
};

class Vector3Variable : public EditableSO {
 public:
  engine::Vec3 Value;
  static void reflect(engine::TypeRegistry& r);
};

// The reference rule: the constant when `UseConstant`, else the variable's value (the type's
// default without a variable).
template <class T, class V>
struct VariableReference {
  bool UseConstant = true;
  T ConstantValue{};
  engine::Ref<V> Variable;

  T Value() const {
    if (UseConstant) return ConstantValue;
    return Variable ? Variable->Value : T{};
  }
};

template <class T, class V>
struct WritableReference : VariableReference<T, V> {
  void SetValue(const T& v) {
    if (this->UseConstant) {
      this->ConstantValue = v;
    } else if (this->Variable) {
      this->Variable->Value = v;
    }
  }
};

// Registered with its variable.
struct FloatReference : VariableReference<float, FloatVariable> {};
struct IntReference : WritableReference<std::int32_t, IntVariable> {};
struct StringReference : WritableReference<std::string, StringVariable> {};
struct Vector3Reference : WritableReference<engine::Vec3, Vector3Variable> {};

}  // namespace Kestrune::Attributes
