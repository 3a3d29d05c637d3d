#include "game/economy/EconomyTypes.h"

#include "game/economy/BaseCounter.h"
#include "game/economy/IntCounterController.h"
#include "game/economy/LevelBuffData.h"

void registerEconomyTypes(engine::TypeRegistry& r) {
  LevelBuffData::reflect(r);
  Tamsel::Managers::BaseCounter::reflect(r);
  Tamsel::Managers::IntCounterController::reflect(r);
}
