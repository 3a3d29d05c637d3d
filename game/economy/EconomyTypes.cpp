#include "game/economy/EconomyTypes.h"

#include "game/economy/LevelBuffData.h"

void registerEconomyTypes(engine::TypeRegistry& r) {
  LevelBuffData::reflect(r);
}
