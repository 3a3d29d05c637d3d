// Advances every live Animator, then the tweens, in the frame's animate phase (after the updates
// and the routines waiting a frame or seconds), on scaled or real time as each asks.
#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <vector>

namespace engine {

class Animator;

class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}
  void animate(float dt) override;
  Tweens& tweens() { return tweens_; }

 private:
  Runtime& runtime_;
  Tweens tweens_;
  // The live animators as handles, taken again only when one went live or dormant: events may
  // disable, destroy or enable animators during a pass.
  std::vector<Ref<Animator>> animators_;
  std::uint64_t animatorsVersion_ = ~std::uint64_t{0};
};

}  // namespace engine
