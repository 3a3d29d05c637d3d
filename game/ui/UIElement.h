// An interface element opened and closed through its animator's "Open" flag, each way at its own
// playback speed. Its clips call DoActiveComplete / DoDeactiveComplete when they end.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"

namespace Tamsel::UI {

class UIElement : public engine::Component {
 public:
  float activePlaybackSpeed = 1, deactivePlaybackSpeed = 1;
  Events::RegisterEvent OnActive, OnDeactive;
  Events::EventAction OnActiveComplete, OnDeactiveComplete;  // empty lists
  engine::Ref<engine::Animator> animator;

  void Active(const Objs& = {});
  void Deactive(const Objs& = {});
  void DoActiveComplete() { OnActiveComplete.raise(Objs{}); }
  void DoDeactiveComplete() { OnDeactiveComplete.raise(Objs{}); }

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::UI
