// Buttons that offer a fixed number of reward points; the online variant also carries a web link
// that the reward system opens.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"

namespace Tamsel {

class RewardHolder : public engine::Component {
 public:
  engine::Ref<IntObject> RewardPoints;
  engine::Ref<Events::EventObject> OnRewardClicked;

  // [holder, points as an int].
  virtual void RewardClicked();
  std::int32_t points() const { return RewardPoints ? RewardPoints->value : 0; }

  static void reflect(engine::TypeRegistry& r);
};

class OnlineRewardHolder : public RewardHolder {
 public:
  engine::Ref<StringObject> link;

  // [holder, points as an int, the link].
  void RewardClicked() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel
