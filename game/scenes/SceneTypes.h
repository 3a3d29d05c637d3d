#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the scene classes (game/scenes): the scene controller and its records, and the map
// data (levels, stages, saved positions, id remaps). Needs the engine's and the core classes
// registered first. Safe to call again.
void registerSceneTypes(engine::TypeRegistry& r);
