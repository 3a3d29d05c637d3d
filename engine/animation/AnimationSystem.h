// Advances every live Animator, then the tweens, in the frame's animate phase (after the updates
// and the routines waiting a frame or seconds), on scaled or real time as each asks.
#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Runtime.h"

namespace engine {

class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}
  void animate(float dt) override;
  Tweens& tweens() { return tweens_; }

 private:
  Runtime& runtime_;
  Tweens tweens_;
};

}  // namespace engine
