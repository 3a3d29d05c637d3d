#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the scene classes (game/scenes): the scene controllers and their records, the map
// data (levels, stages, saved positions, id remaps), the maps and the map loader. Needs the
// engine's (with the animation classes) and the core classes registered first. Safe to call
// again.
void registerSceneTypes(engine::TypeRegistry& r);
