/*
 * Gathers the reflect calls of the counters, level buffs, trophy displays and related economy
 * classes into one function, so a caller registers them all with a single call on its registry.
 */
#include "game/economy/EconomyTypes.h"

#include "game/economy/AudienceSizeController.h"
#include "game/economy/BaseCounter.h"
#include "game/economy/Currency.h"
#include "game/economy/IntCounterController.h"
#include "game/economy/LevelBuff.h"
#include "game/economy/LevelBuffData.h"
#include "game/economy/LevelBuffObject.h"
#include "game/economy/LevelBuffPurchaseState.h"
#include "game/economy/LevelBuffPurchaser.h"
#include "game/economy/LevelBuffSlider.h"
#include "game/economy/MoveToUpgradeScreen.h"
#include "game/economy/RewardID.h"
#include "game/economy/SetCrowdCountValue.h"
#include "game/economy/TrophyDisplays.h"
#include "game/economy/UpdateCashController.h"

void registerEconomyTypes(engine::TypeRegistry& r) {
  LevelBuffData::reflect(r);
  // Base classes and element types come ahead of their users: BaseCounter before
  // IntCounterController here, and LevelBuffMap before the LevelBuffObject that holds a list of
  // them. Keep to that when adding a class.
  Tamsel::Managers::BaseCounter::reflect(r);
  Tamsel::Managers::IntCounterController::reflect(r);
  RewardID::reflect(r);
  Tamsel::Managers::Currency::reflect(r);
  Tamsel::Managers::Gems::reflect(r);
  UpdateCashController::reflect(r);
  LevelBuffMap::reflect(r);
  LevelBuffObject::reflect(r);
  LevelBuff::reflect(r);
  LevelBuffPurchaser::reflect(r);
  LevelBuffPurchaseState::reflect(r);
  LevelBuffSlider::reflect(r);
  SetCrowdCountValue::reflect(r);
  AudienceSizeController::reflect(r);
  LevelTrophyController::reflect(r);
  SliderTrophyController::reflect(r);
  SelectLevelTrophyController::reflect(r);
  MoveToUpgradeScreen::reflect(r);
}
