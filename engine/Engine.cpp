#include "engine/Engine.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/components/Physics.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void installSubsystems(Runtime& runtime) {
  runtime.addSubsystem(std::make_unique<Physics>(runtime));
  runtime.addSubsystem(std::make_unique<PointerRouter>());
  runtime.addSubsystem(std::make_unique<ui::UiSystem>(runtime));
  runtime.addSubsystem(std::make_unique<AnimationSystem>(runtime));
}

}  // namespace engine
