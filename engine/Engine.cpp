/*
 * Fills a type registry with the engine's classes and gives a runtime its frame subsystems.
 * Registration starts with the base types and then hands over to each module's own function, since
 * modules such as animation need engine.Component and engine.DataAsset to be there already. The
 * two functions share no state beyond the registry and runtime they are passed.
 */
#include "engine/Engine.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/components/Physics.h"
#include "engine/routing/PointerRouter.h"
#include "engine/services/AdScreen.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void registerEngineTypes(TypeRegistry& r) {
  r.type<SceneObject>("engine.SceneObject");
  r.type<Component>("engine.Component").abstract();
  r.type<Transform, Component>("engine.Transform").abstract();
  r.type<DataAsset>("engine.DataAsset").abstract();
  r.type<Template>("engine.Template").abstract();
  r.type<Texture>("engine.Texture");
  CallbackEntry::reflect(r);
  CallbackList::reflect(r);
  Camera::reflect(r);
  NoiseProfile::reflect(r);
  CameraNoise::reflect(r);
  AudioClip::reflect(r);
  AudioSource::reflect(r);
  registerAnimationTypes(r);
  registerPhysicsTypes(r);
  registerGraphicsTypes(r);
  ui::registerUiTypes(r);
  services::AdScreen::reflect(r);
  services::AdCloseButton::reflect(r);
}

void installSubsystems(Runtime& runtime) {
  // Ownership of each subsystem moves to the runtime. AnimationSystem keeps a reference to that
  // same runtime, so it must not outlive it.
  runtime.addSubsystem(std::make_unique<Physics>(runtime));
  runtime.addSubsystem(std::make_unique<PointerRouter>());
  runtime.addSubsystem(std::make_unique<ui::UiSystem>(runtime));
  runtime.addSubsystem(std::make_unique<AnimationSystem>(runtime));
}

}  // namespace engine
