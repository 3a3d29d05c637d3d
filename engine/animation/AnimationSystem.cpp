#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::animate(float dt) {
  // Events may disable, destroy or enable animators: work on handles taken before the pass, and
  // leave animators enabled during it for the next frame.
  std::vector<Ref<Animator>> animators;
  for (Animator* a : runtime_.findAll<Animator>())
    animators.emplace_back(a);
  const float real = runtime_.time().unscaledDeltaTime;
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.get();
    if (a && a->isActiveAndEnabled()) a->advance(a->unscaledTime ? real : dt);
  }
  tweens_.advance(dt, real);
}

}  // namespace engine
