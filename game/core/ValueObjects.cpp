/*
 * Implements values that are either stored in place or shared through a data asset. An option's
 * isValue flag selects the side: a write goes to the option's own member when it is set, and
 * otherwise into the asset it refers to. The setters share one template for this, while the ranged
 * option hands out a reference instead. The rest registers the asset types, the option records and
 * the plain range types, so that content can fill them in.
 */
#include "game/core/ValueObjects.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel {

namespace {
// With isValue false and no asset assigned, the write is dropped and the local value stays
// untouched. `field` says which member of the asset to write, as the strings asset calls its
// member `values` and the others use `value`. T is deduced from three arguments, which must agree
// on it exactly.
template <class A, class T>
void writeOption(bool isValue, T& local, engine::Ref<A>& asset, const T& v, T A::*field) {
  if (isValue) {
    local = v;
  } else if (asset) {
    (*asset).*field = v;
  }
}
}  // namespace

void BoolOption::setValue(bool v) {
  writeOption(isValue, boolValue, boolObject, v, &BoolObject::value);
}
void FloatOption::setValue(float v) {
  // With isValue true, setValue(2.5f) changes floatValue and leaves any asset alone. With it
  // false, the 2.5 lands in the asset, where other options referring to the same asset find it
  // too.
  writeOption(isValue, floatValue, floatObject, v, &FloatObject::value);
}
void IntOption::setValue(std::int32_t v) {
  writeOption(isValue, intValue, intObject, v, &IntObject::value);
}
void StringOption::setValue(const std::string& v) {
  writeOption(isValue, stringValue, stringObject, v, &StringObject::value);
}
void StringsOption::setValues(const std::vector<std::string>& v) {
  writeOption(isValue, stringValues, stringsObject, v, &StringsObject::values);
}
void TextureOption::setValue(engine::Texture* v) {
  // The raw pointer is wrapped first because the local and the asset's member are both Ref;
  // passing the pointer itself would make the deduction of T fail.
  engine::Ref<engine::Texture> ref(v);
  writeOption(isValue, textureValue, textureObject, ref, &TextureObject::value);
}

// Returns a reference, so a caller can change the range in place; when it comes from the asset,
// the change is shared. Without an asset it falls back to the local range even if isValue is
// false, so there is always an object to refer to. The reference must not outlive the option or
// asset it came from.
RangedFloat& RangedFloatOption::value() {
  if (isValue || !rangedObject) return rangedValue;
  return rangedObject->value;
}

void BoolObject::reflect(engine::TypeRegistry& r) {
  r.type<BoolObject, engine::DataAsset>("Tamsel.BoolObject").field<&BoolObject::value>("value");
}
// Besides the stored field, SetValue is registered as an operation, which makes it reachable by
// name through the registry.
void FloatObject::reflect(engine::TypeRegistry& r) {
  r.type<FloatObject, engine::DataAsset>("Tamsel.FloatObject")
      .field<&FloatObject::value>("value")
      .operation<&FloatObject::SetValue>("SetValue");
}
void IntObject::reflect(engine::TypeRegistry& r) {
  r.type<IntObject, engine::DataAsset>("Tamsel.IntObject").field<&IntObject::value>("value");
}
// The names differ by case: "value" is the stored field, while "Value" stands for both the
// property and the operation that sets it.
void StringObject::reflect(engine::TypeRegistry& r) {
  r.type<StringObject, engine::DataAsset>("Tamsel.StringObject")
      .field<&StringObject::value>("value")
      .property<&StringObject::Value>("Value")
      .operation<&StringObject::SetValue>("Value");
}
void StringsObject::reflect(engine::TypeRegistry& r) {
  r.type<StringsObject, engine::DataAsset>("Tamsel.StringsObject")
      .field<&StringsObject::values>("values");
}
void TextureObject::reflect(engine::TypeRegistry& r) {
  r.type<TextureObject, engine::DataAsset>("Tamsel.TextureObject")
      .field<&TextureObject::value>("value");
}
// The field is itself a record, RangedFloat, whose own registration is at the end.
void RangedFloatObject::reflect(engine::TypeRegistry& r) {
  r.type<RangedFloatObject, engine::DataAsset>("Tamsel.RangedFloatObject")
      .field<&RangedFloatObject::value>("value");
}

// The options are registered without a DataAsset base: they are records held inside other types.
// Both sides are registered along with the flag, so the side not selected keeps its content.
void BoolOption::reflect(engine::TypeRegistry& r) {
  r.type<BoolOption>("Tamsel.BoolOption")
      .field<&BoolOption::isValue>("isValue")
      .field<&BoolOption::boolValue>("boolValue")
      .field<&BoolOption::boolObject>("boolObject");
}
void FloatOption::reflect(engine::TypeRegistry& r) {
  r.type<FloatOption>("Tamsel.FloatOption")
      .field<&FloatOption::isValue>("isValue")
      .field<&FloatOption::floatValue>("floatValue")
      .field<&FloatOption::floatObject>("floatObject");
}
void IntOption::reflect(engine::TypeRegistry& r) {
  r.type<IntOption>("Tamsel.IntOption")
      .field<&IntOption::isValue>("isValue")
      .field<&IntOption::intValue>("intValue")
      .field<&IntOption::intObject>("intObject");
}
void StringOption::reflect(engine::TypeRegistry& r) {
  r.type<StringOption>("Tamsel.StringOption")
      .field<&StringOption::isValue>("isValue")
      .field<&StringOption::stringValue>("stringValue")
      .field<&StringOption::stringObject>("stringObject");
}
void StringsOption::reflect(engine::TypeRegistry& r) {
  r.type<StringsOption>("Tamsel.StringsOption")
      .field<&StringsOption::isValue>("isValue")
      .field<&StringsOption::stringValues>("stringValues")
      .field<&StringsOption::stringsObject>("stringsObject");
}
void TextureOption::reflect(engine::TypeRegistry& r) {
  r.type<TextureOption>("Tamsel.TextureOption")
      .field<&TextureOption::isValue>("isValue")
      .field<&TextureOption::textureValue>("textureValue")
      .field<&TextureOption::textureObject>("textureObject");
}
void RangedFloatOption::reflect(engine::TypeRegistry& r) {
  r.type<RangedFloatOption>("Tamsel.RangedFloatOption")
      .field<&RangedFloatOption::isValue>("isValue")
      .field<&RangedFloatOption::rangedValue>("rangedValue")
      .field<&RangedFloatOption::rangedObject>("rangedObject");
}

}  // namespace Tamsel

// The range types are declared outside the Tamsel namespace, so their registrations stand outside
// it too and their names carry no prefix.
void RangedFloat::reflect(engine::TypeRegistry& r) {
  r.type<RangedFloat>("RangedFloat")
      .field<&RangedFloat::minValue>("minValue")
      .field<&RangedFloat::maxValue>("maxValue");
}
void RangedInt::reflect(engine::TypeRegistry& r) {
  r.type<RangedInt>("RangedInt")
      .field<&RangedInt::minValue>("minValue")
      .field<&RangedInt::maxValue>("maxValue");
}
void RangedUint::reflect(engine::TypeRegistry& r) {
  r.type<RangedUint>("RangedUint")
      .field<&RangedUint::minValue>("minValue")
      .field<&RangedUint::maxValue>("maxValue");
}
