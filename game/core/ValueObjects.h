// Shared value assets and the option records that either hold a local value or read the asset.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Texture.h"
#include "game/core/RangedValues.h"

#include <string>
#include <vector>

namespace Tamsel {

// Keeps values in data assets, so that code referencing the same asset reads and writes the same
// value, and pairs each asset type with a small record that chooses between a value of its own and
// the asset's. Most reads go through detail::readOption, which tests isValue first and touches the
// asset only when the flag is false. TextureOption applies the same rule by hand to return a plain
// pointer, and RangedFloatOption returns a reference. The getters look at the asset on every call,
// so a changed asset shows at the next read without any notification.
class BoolObject : public engine::DataAsset {
 public:
  bool value = false;
  static void reflect(engine::TypeRegistry& r);
};

class FloatObject : public engine::DataAsset {
 public:
  float value = 0;
  // Write-only, for binding from callback lists.
  void SetValue(float v) { value = v; }
  static void reflect(engine::TypeRegistry& r);
};

class IntObject : public engine::DataAsset {
 public:
  std::int32_t value = 0;
  static void reflect(engine::TypeRegistry& r);
};

class StringObject : public engine::DataAsset {
 public:
  std::string value;
  // Refers into the asset, so the result follows later changes and must not outlive it; copy the
  // string to keep it.
  const std::string& Value() const { return value; }
  void SetValue(const std::string& v) { value = v; }
  static void reflect(engine::TypeRegistry& r);
};

class StringsObject : public engine::DataAsset {
 public:
  std::vector<std::string> values;
  static void reflect(engine::TypeRegistry& r);
};

class TextureObject : public engine::DataAsset {
 public:
  engine::Ref<engine::Texture> value;
  static void reflect(engine::TypeRegistry& r);
};

class RangedFloatObject : public engine::DataAsset {
 public:
  RangedFloat value;
  static void reflect(engine::TypeRegistry& r);
};

namespace detail {
// The option rule: the local value when `isValue`, else the asset's (the type's default without
// an asset).
template <class T, class A, class Get>
T readOption(bool isValue, const T& local, const engine::Ref<A>& asset, Get get) {
  // The flag wins even when an asset is assigned: with local 3 and an asset holding 7, true gives
  // 3 and false gives 7. With false and no asset the result is 0, because the local value is not a
  // fallback.
  if (isValue) return local;
  return asset ? get(*asset) : T{};
}
}  // namespace detail

struct BoolOption {
  bool isValue = false;
  bool boolValue = false;
  engine::Ref<BoolObject> boolObject;
  bool value() const {
    return detail::readOption(isValue, boolValue, boolObject, [](auto& a) { return a.value; });
  }
  void setValue(bool v);
  static void reflect(engine::TypeRegistry& r);
};

struct FloatOption {
  bool isValue = false;
  float floatValue = 0;
  engine::Ref<FloatObject> floatObject;
  float value() const {
    return detail::readOption(isValue, floatValue, floatObject, [](auto& a) { return a.value; });
  }
  void setValue(float v);
  static void reflect(engine::TypeRegistry& r);
};

struct IntOption {
  bool isValue = false;
  std::int32_t intValue = 0;
  engine::Ref<IntObject> intObject;
  std::int32_t value() const {
    return detail::readOption(isValue, intValue, intObject, [](auto& a) { return a.value; });
  }
  void setValue(std::int32_t v);
  static void reflect(engine::TypeRegistry& r);
};

struct StringOption {
  bool isValue = false;
  std::string stringValue;
  engine::Ref<StringObject> stringObject;
  std::string value() const {
    // The lambda returns by value, so the caller gets its own copy, which later changes to the
    // asset do not reach.
    return detail::readOption(isValue, stringValue, stringObject, [](auto& a) { return a.value; });
  }
  void setValue(const std::string& v);
  static void reflect(engine::TypeRegistry& r);
};

struct StringsOption {
  bool isValue = false;
  std::vector<std::string> stringValues;
  engine::Ref<StringsObject> stringsObject;
  std::vector<std::string> values() const {
    // Copies the whole list on each call. Take the result once before looping; iterators from two
    // separate calls would belong to different vectors.
    return detail::readOption(isValue, stringValues, stringsObject,
                              [](auto& a) { return a.values; });
  }
  void setValues(const std::vector<std::string>& v);
  static void reflect(engine::TypeRegistry& r);
};

struct TextureOption {
  bool isValue = false;
  engine::Ref<engine::Texture> textureValue;
  engine::Ref<TextureObject> textureObject;
  engine::Texture* value() const {
    // Null is possible in both modes: with isValue true an empty textureValue gives null even if
    // the asset holds a texture.
    return isValue ? textureValue.get() : (textureObject ? textureObject->value.get() : nullptr);
  }
  void setValue(engine::Texture* v);
  static void reflect(engine::TypeRegistry& r);
};

// Its getter is not const, so unlike the other options it cannot be read through a const record.
// Copy the result before adjusting it for one user, or the change lands in the record itself.
struct RangedFloatOption {
  bool isValue = false;
  RangedFloat rangedValue;
  engine::Ref<RangedFloatObject> rangedObject;
  // The record itself, not a copy; a fallback record when the asset is missing.
  RangedFloat& value();
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel
