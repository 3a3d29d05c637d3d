/*
 * Hands the registry to the save component, which registers itself through its own reflect.
 */
#include "game/persistence/PersistenceTypes.h"

#include "game/persistence/SaveUtilityComponent.h"

void registerPersistenceTypes(engine::TypeRegistry& r) {
  Kestrune::Utility::SaveUtility::reflect(r);
}
