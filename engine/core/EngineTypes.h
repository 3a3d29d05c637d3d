#pragma once

namespace engine {
class TypeRegistry;
// Registers the engine's own classes (scene objects, components, assets, physics, ...).
void registerEngineTypes(TypeRegistry& registry);
}  // namespace engine
