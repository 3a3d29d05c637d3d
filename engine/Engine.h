#pragma once

namespace engine {
class Runtime;
// Adds the engine's frame subsystems (physics, pointer routing, animation) to a runtime.
void installSubsystems(Runtime& runtime);
}  // namespace engine
