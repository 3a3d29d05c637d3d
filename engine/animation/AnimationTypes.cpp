/*
 * Registers the animation classes in dependency order: keys and events before clips, parameters,
 * states, conditions and transitions before controllers, and the Animator, which refers to a
 * controller, last.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"

namespace engine {

void registerAnimationTypes(TypeRegistry& r) {
  // Records first: the assets' fields refer to them.
  FloatKey::reflect(r);
  Vec2Key::reflect(r);
  Vec3Key::reflect(r);
  ColorKey::reflect(r);
  AnimationEvent::reflect(r);
  AnimatorParameter::reflect(r);
  AnimatorState::reflect(r);
  AnimatorCondition::reflect(r);
  AnimatorTransition::reflect(r);
  AnimationClip::reflect(r);
  AnimatorController::reflect(r);
  Animator::reflect(r);
}

}  // namespace engine
