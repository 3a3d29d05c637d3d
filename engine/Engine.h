#pragma once

namespace engine {
class Runtime;
// Adds the engine's frame subsystems (physics, pointer routing) to a runtime.
void installSubsystems(Runtime& runtime);
}  // namespace engine
