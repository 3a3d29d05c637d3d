#pragma once

// Where the engine's modules are put together: the list of their registered classes and the
// frame subsystems a runtime gets.
namespace engine {
class Runtime;
class TypeRegistry;
// Registers the engine's own classes (scene objects, components, assets, physics, ...).
void registerEngineTypes(TypeRegistry& registry);
// Adds the engine's frame subsystems (physics, pointer routing, animation) to a runtime.
void installSubsystems(Runtime& runtime);
}  // namespace engine
