// The result screen's reward label: it starts on the base reward and counts up to what the
// result pays, the same amount UpdateCashController raises.
#pragma once

#include "game/core/Variables.h"
#include "game/economy/LevelBuffData.h"
#include "game/ui/TextFloatUpdater.h"

class UIRewardCash : public Tamsel::UI::AnimTextFloatUpdater {
 public:
  float targetReward = 0;
  engine::Ref<Kestrune::Attributes::IntVariable> crowdCount;
  engine::Ref<LevelBuffData> levelBuffData;  // the reward-bonus buff; may be empty

  void onCreate() override;
  // Ignores its arguments: counts toward the reward for targetReward.
  void UpdateText(const Objs&) override { UpdateText(targetReward); }
  void UpdateText(float value) override;

  static void reflect(engine::TypeRegistry& r);
};
