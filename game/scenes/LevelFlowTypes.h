#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the level flow (Map: LevelManager, LevelObject, the six level states for the plain
// manager) and the versus match flow (Map.Versus). Needs the scene and state classes registered
// first.
void registerLevelFlowTypes(engine::TypeRegistry& r);
