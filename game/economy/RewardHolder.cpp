/*
 * Turns a click on a reward button into an event. The base class sends the holder and its points,
 * and the online variant adds its link as a third entry.
 */
#include "game/economy/RewardHolder.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel {

void RewardHolder::RewardClicked() {
  // Points are read at click time, so a later change to RewardPoints shows in the next click.
  if (OnRewardClicked) OnRewardClicked->Invoke(Objs{engine::Value(this), points()});
}

void OnlineRewardHolder::RewardClicked() {
  if (!OnRewardClicked) return;
  OnRewardClicked->Invoke(Objs{engine::Value(this), points(), link ? link->value : std::string()});
}

void RewardHolder::reflect(engine::TypeRegistry& r) {
  r.type<RewardHolder, engine::Component>("Tamsel.RewardHolder")
      .field<&RewardHolder::RewardPoints>("RewardPoints")
      .field<&RewardHolder::OnRewardClicked>("OnRewardClicked")
      .operation<&RewardHolder::RewardClicked>("RewardClicked");
}

void OnlineRewardHolder::reflect(engine::TypeRegistry& r) {
  r.type<OnlineRewardHolder, RewardHolder>("Tamsel.OnlineRewardHolder")
      .field<&OnlineRewardHolder::link>("link");
}

}  // namespace Tamsel
