// Takes a reward holder's click: opens its link, if any (through the engine's safe opener), and
// raises the points in the form an integer counter's "Increment" reads.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"

#include <string>

namespace Tamsel {

class RewardSystem : public engine::Component {
 public:
  Events::RegisterEvent DoReward;
  engine::Ref<Events::EventObject> OnAddReward;  // [system, points as an int]

  // [holder, points, link?]; a list without integer points raises nothing.
  void Reward(const Objs& args);
  void Reward(std::int32_t rewardPoints);
  void OpenLink(const std::string& link);

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel
