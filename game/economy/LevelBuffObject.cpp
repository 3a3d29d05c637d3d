/*
 * Registers the rows of a bonus table and the asset that holds them, so that LevelBuff can be
 * given its table as data.
 */
#include "game/economy/LevelBuffObject.h"

#include "engine/core/TypeBuilder.h"

void LevelBuffMap::reflect(engine::TypeRegistry& r) {
  r.type<LevelBuffMap>("LevelBuffMap")
      .field<&LevelBuffMap::level>("level")
      .field<&LevelBuffMap::bonusFactor>("bonusFactor")
      .field<&LevelBuffMap::isStart>("isStart");
}

void LevelBuffObject::reflect(engine::TypeRegistry& r) {
  r.type<LevelBuffObject, engine::DataAsset>("LevelBuffObject")
      .field<&LevelBuffObject::upgrades>("upgrades");
}
