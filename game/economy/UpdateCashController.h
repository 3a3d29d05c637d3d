// Turns a level result into cash: "UpdateCash" raises DoUpdateCash with [controller, reward],
// which the cash wallet's "Increment" reads. With the reward-bonus buff set, the reward is the
// base times (1 + total bonus) times the crowd size.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Variables.h"
#include "game/economy/LevelBuffData.h"

class UpdateCashController : public engine::Component {
 public:
  float targetCash = 0;  // the base reward
  engine::Ref<Kestrune::Attributes::IntVariable> crowdCount;
  engine::Ref<LevelBuffData> levelBuffData;  // the reward-bonus buff; may be empty
  engine::Ref<Tamsel::Events::EventObject> DoUpdateCash;
  Tamsel::Events::RegisterEvent DoUpdate;

  // (base × total bonus + value) × crowd size: what a result pays for `value` when the buff is
  // set. A missing crowd counts as one spectator.
  static float BuffedReward(float base, float value, const LevelBuffData& buff,
                            const Kestrune::Attributes::IntVariable* crowd);

  void UpdateCash();
  void UpdateCash(const Objs&) { UpdateCash(); }

  void onEnable() override { DoUpdate.Register(this, "UpdateCash"); }
  void onDisable() override { DoUpdate.Unregister(); }

  static void reflect(engine::TypeRegistry& r);
};
