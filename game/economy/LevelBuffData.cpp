/*
 * Registers LevelBuffData as a data asset, with its three fields in the order in which the header
 * declares them.
 */
#include "game/economy/LevelBuffData.h"

#include "engine/core/TypeBuilder.h"

void LevelBuffData::reflect(engine::TypeRegistry& r) {
  r.type<LevelBuffData, engine::DataAsset>("LevelBuffData")
      .field<&LevelBuffData::level>("level")
      .field<&LevelBuffData::bonusFactor>("bonusFactor")
      .field<&LevelBuffData::totalBonusFactor>("totalBonusFactor");
}
