#include "game/economy/EconomyTypes.h"

#include "game/economy/BaseCounter.h"
#include "game/economy/Currency.h"
#include "game/economy/IntCounterController.h"
#include "game/economy/LevelBuffData.h"
#include "game/economy/RewardID.h"

void registerEconomyTypes(engine::TypeRegistry& r) {
  LevelBuffData::reflect(r);
  Tamsel::Managers::BaseCounter::reflect(r);
  Tamsel::Managers::IntCounterController::reflect(r);
  RewardID::reflect(r);
  Tamsel::Managers::Currency::reflect(r);
  Tamsel::Managers::Gems::reflect(r);
}
