/*
 * Computes the cash for a result and raises it for a wallet to add. The formula is a static
 * function without state, so other code can work out the same payment for a different value.
 */
#include "game/economy/UpdateCashController.h"

#include "engine/core/TypeBuilder.h"

float UpdateCashController::BuffedReward(float base, float value, const LevelBuffData& buff,
                                         const Kestrune::Attributes::IntVariable* crowd) {
  // With base 100, value 100, bonus 0.5 and a crowd of 8, this gives (50 + 100) × 8 = 1200. The
  // bonus is taken from the base, not from the value.
  return (base * buff.totalBonusFactor + value) * static_cast<float>(crowd ? crowd->Value : 1);
}

void UpdateCashController::UpdateCash() {
  float cash = targetCash;
  // Without the buff the plain target is paid, and the crowd is not applied either.
  if (LevelBuffData* buff = levelBuffData.get())
    cash = BuffedReward(targetCash, targetCash, *buff, crowdCount.get());
  if (DoUpdateCash) DoUpdateCash->Invoke(Objs{engine::Value(this), cash});
}

void UpdateCashController::reflect(engine::TypeRegistry& r) {
  using Self = UpdateCashController;
  r.type<Self, engine::Component>("UpdateCashController")
      .field<&Self::targetCash>("targetCash")
      .field<&Self::crowdCount>("crowdCount")
      .field<&Self::levelBuffData>("levelBuffData")
      .field<&Self::DoUpdateCash>("DoUpdateCash")
      .field<&Self::DoUpdate>("DoUpdate")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateCash)>("UpdateCash")
      .operation<static_cast<void (Self::*)()>(&Self::UpdateCash)>("UpdateCash");
}
