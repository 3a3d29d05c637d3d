/*
 * Receives a click's argument list through DoReward while enabled, opens the link if one came
 * along, and passes the points on through OnAddReward. The list overload unpacks and checks, and
 * the integer overload raises the event.
 */
#include "game/economy/RewardSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/services/OpenLink.h"

#include <spdlog/spdlog.h>

namespace Tamsel {

void RewardSystem::onEnable() {
  DoReward.Register(this, "Reward");
}

void RewardSystem::onDisable() {
  DoReward.Unregister();
}

void RewardSystem::Reward(const Objs& args) {
  // Plain holders send two entries, so the third is asked for only when present. The link opens
  // before the points are checked, and so opens even when no points follow.
  if (args.size() > 2) {
    if (auto link = args.get<std::string>(2)) OpenLink(*link);
  }
  auto points = args.get<std::int32_t>(1);
  // Zero points pass this test and are raised as 0; only a missing or non-integer entry stops
  // here.
  if (!points) {
    spdlog::warn("RewardSystem '{}': Reward needs [holder, points as an int]; nothing raised",
                 sceneObject().name());
    return;
  }
  Reward(*points);
}

void RewardSystem::Reward(std::int32_t rewardPoints) {
  if (OnAddReward) OnAddReward->Invoke(Objs{engine::Value(this), rewardPoints});
}

void RewardSystem::OpenLink(const std::string& link) {
  engine::openLink(link);
}

void RewardSystem::reflect(engine::TypeRegistry& r) {
  using Self = RewardSystem;
  r.type<Self, engine::Component>("Tamsel.RewardSystem")
      .field<&Self::DoReward>("DoReward")
      .field<&Self::OnAddReward>("OnAddReward")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::Reward)>("Reward")
      .operation<&Self::OpenLink>("OpenLink");
}

}  // namespace Tamsel
