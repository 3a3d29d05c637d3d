/*
 * Starts the reward label on the base amount and applies the buff to a given reward before the
 * inherited count runs.
 */
#include "game/ui/UIRewardCash.h"

#include "engine/core/TypeBuilder.h"
#include "game/economy/UpdateCashController.h"
#include "game/ui/NumberText.h"

void UIRewardCash::onCreate() {
  AnimTextFloatUpdater::onCreate();
  // Must follow the base onCreate, whose reset would overwrite this text.
  show(Tamsel::UI::fixed(targetReward, places()));
  // Matches the text just shown, so a payout of 80 on a base of 50 counts from 50, not from 0.
  previousValue = targetReward;
}

void UIRewardCash::UpdateText(float value) {
  if (LevelBuffData* buff = levelBuffData.get())
    value = UpdateCashController::BuffedReward(targetReward, value, *buff, crowdCount.get());
  AnimTextFloatUpdater::UpdateText(value);
}

void UIRewardCash::reflect(engine::TypeRegistry& r) {
  r.type<UIRewardCash, AnimTextFloatUpdater>("UIRewardCash")
      .field<&UIRewardCash::targetReward>("targetReward")
      .field<&UIRewardCash::crowdCount>("crowdCount")
      .field<&UIRewardCash::levelBuffData>("levelBuffData");
}
