/*
 * Registers the variable assets and their reference records with the type registry. Each
 * variable's reflect goes through reflectPair, which registers the asset and its matching
 * reference together, so a reference type becomes known only once its variable's reflect has run.
 */
#include "game/core/Variables.h"

#include "engine/core/TypeBuilder.h"

namespace Kestrune::Attributes {

namespace {
// Works by member name: Asset needs Value, and Ref needs UseConstant, ConstantValue and Variable,
// which the reference records inherit from VariableReference.
template <class Asset, class Ref>
void reflectPair(engine::TypeRegistry& r, const char* asset, const char* ref) {
  // The extra `template` is required because the builder's type depends on Asset; without it the
  // `<` after field would parse as less-than.
  r.type<Asset, EditableSO>(asset).template field<&Asset::Value>("Value");
  r.type<Ref>(ref)
      .template field<&Ref::UseConstant>("UseConstant")
      .template field<&Ref::ConstantValue>("ConstantValue")
      .template field<&Ref::Variable>("Variable");
}
}  // namespace

void FloatVariable::reflect(engine::TypeRegistry& r) {
  reflectPair<FloatVariable, FloatReference>(r, "Kestrune.Attributes.FloatVariable",
                                             "Kestrune.Attributes.FloatReference");
}
void IntVariable::reflect(engine::TypeRegistry& r) {
  reflectPair<IntVariable, IntReference>(r, "Kestrune.Attributes.IntVariable",
                                         "Kestrune.Attributes.IntReference");
}
void StringVariable::reflect(engine::TypeRegistry& r) {
  reflectPair<StringVariable, StringReference>(r, "Kestrune.Attributes.StringVariable",
                                               "Kestrune.Attributes.StringReference");
}
void Vector3Variable::reflect(engine::TypeRegistry& r) {
  reflectPair<Vector3Variable, Vector3Reference>(r, "Kestrune.Attributes.Vector3Variable",
                                                 "Kestrune.Attributes.Vector3Reference");
}
}  // namespace Kestrune::Attributes
