/*
 * Describes the small data classes to the type registry and registers the classes of game/core
 * from one function. registerCoreTypes calls their reflect methods in a fixed order: plain records
 * first, then the asset bases, events and listeners, then value objects, options and variables,
 * and finally the runtime set and the drop-downs. A new class belongs after the types its fields
 * or its parent refer to.
 */
#include "game/core/CoreTypes.h"

#include "engine/core/TypeBuilder.h"
#include "game/core/DropDowns.h"
#include "game/core/EventData.h"
#include "game/core/EventListener.h"
#include "game/core/EventObject.h"
#include "game/core/GameEvent.h"
#include "game/core/ManualEventInvoker.h"
#include "game/core/OnColliderCallback.h"
#include "game/core/RegisterEvent.h"
#include "game/core/RuntimeSet.h"
#include "game/core/Singleton.h"
#include "game/core/ValueObjects.h"
#include "game/core/Variables.h"

// Registered as abstract and without fields; concrete assets name it as their parent, as
// SOE_DifficultyVariationCombo does.
void EditableSO::reflect(engine::TypeRegistry& r) {
  r.type<EditableSO, engine::DataAsset>("EditableSO").abstract();
}
void ReadOnlySO::reflect(engine::TypeRegistry& r) {
  r.type<ReadOnlySO, engine::DataAsset>("ReadOnlySO").abstract();
}
// Adds no fields to ReadOnlySO but, unlike its parent, is not marked abstract.
void EnumReference::reflect(engine::TypeRegistry& r) {
  r.type<EnumReference, ReadOnlySO>("EnumReference");
}

void Kestrune::Utility::SceneObjectRuntimeSet::reflect(engine::TypeRegistry& r) {
  r.type<SceneObjectRuntimeSet, ReadOnlySO>("Kestrune.Utility.SceneObjectRuntimeSet")
      .field<&SceneObjectRuntimeSet::Items>("Items");
}

void Tamsel::Collections::DontDestroyOnLoad::reflect(engine::TypeRegistry& r) {
  r.type<DontDestroyOnLoad, engine::Component>("Tamsel.Collections.DontDestroyOnLoad");
}

// Not marked abstract; on its own it offers an empty list of values.
void BaseDropDown::reflect(engine::TypeRegistry& r) {
  r.type<BaseDropDown, engine::DataAsset>("BaseDropDown");
}
void StringDropDown::reflect(engine::TypeRegistry& r) {
  r.type<StringDropDown, BaseDropDown>("StringDropDown")
      .field<&StringDropDown::stringOption>("stringOption");
}
void IntDropDown::reflect(engine::TypeRegistry& r) {
  r.type<IntDropDown, BaseDropDown>("IntDropDown").field<&IntDropDown::values>("values");
}
// Converts in list order and keeps duplicates, so the values 1, 2, 2 become "1", "2", "2". An
// empty list gives an empty result.
std::vector<std::string> IntDropDown::GetStringValues() const {
  std::vector<std::string> out;
  for (std::int32_t v : values)
    out.push_back(std::to_string(v));
  return out;
}

void registerCoreTypes(engine::TypeRegistry& r) {
  using namespace Tamsel::Events;
  using namespace Tamsel;
  using namespace Kestrune::Attributes;
  // Records first: component and asset fields refer to them.
  EventData::reflect(r);
  RegisterEvent::reflect(r);
  EventMap::reflect(r);
  EventActionObject::reflect(r);
  RangedFloat::reflect(r);
  RangedInt::reflect(r);
  RangedUint::reflect(r);

  // The two bases come before the assets that name them as parents, such as EnumReference, which
  // derives from ReadOnlySO.
  EditableSO::reflect(r);
  ReadOnlySO::reflect(r);
  EnumReference::reflect(r);
  EventObject::reflect(r);
  Kestrune::Events::GameEvent::reflect(r);
  Kestrune::Events::GameEventListener::reflect(r);
  EventListener::reflect(r);
  ManualEventInvoker::reflect(r);
  OnColliderCallback::reflect(r);
  OnCollider2DCallback::reflect(r);

  BoolObject::reflect(r);
  FloatObject::reflect(r);
  IntObject::reflect(r);
  StringObject::reflect(r);
  StringsObject::reflect(r);
  TextureObject::reflect(r);
  RangedFloatObject::reflect(r);
  BoolOption::reflect(r);
  FloatOption::reflect(r);
  IntOption::reflect(r);
  StringOption::reflect(r);
  StringsOption::reflect(r);
  TextureOption::reflect(r);
  RangedFloatOption::reflect(r);
  FloatVariable::reflect(r);
  IntVariable::reflect(r);
  StringVariable::reflect(r);
  Vector3Variable::reflect(r);

  Kestrune::Utility::SceneObjectRuntimeSet::reflect(r);
  Tamsel::Collections::DontDestroyOnLoad::reflect(r);
  // The base goes ahead of the string and integer drop-downs, which both register it as their
  // parent.
  BaseDropDown::reflect(r);
  StringDropDown::reflect(r);
  IntDropDown::reflect(r);
}
