/*
 * Each pass renews its animator handles if the live version has changed, advances those still
 * active and enabled, then hands both scaled and real time to the tweens, so tweens run after all
 * animator events.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::animate(float dt) {
  // Animators enabled during the pass first advance next frame.
  if (const std::uint64_t version = runtime_.liveVersionOf<Animator>();
      version != animatorsVersion_) {
    animatorsVersion_ = version;
    animators_.clear();
    for (Animator* a : runtime_.findAll<Animator>())
      animators_.emplace_back(a);
  }
  const float real = runtime_.time().unscaledDeltaTime;
  for (const Ref<Animator>& ref : animators_) {
    Animator* a = ref.get();
    if (a && a->isActiveAndEnabled()) a->advance(a->unscaledTime ? real : dt);
  }
  tweens_.advance(dt, real);
}

}  // namespace engine
