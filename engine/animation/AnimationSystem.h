// Advances every live Animator in the frame's animate phase (after the updates and the routines
// waiting a frame or seconds), on scaled or real time as each animator asks.
#pragma once

#include "engine/core/Runtime.h"

namespace engine {

class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}
  void animate(float dt) override;

 private:
  Runtime& runtime_;
};

}  // namespace engine
