// The engine's baked-light table as the three lightmap assigners fill it.
#pragma once

#include "game/presentation/ThemeAssets.h"
#include "game/presentation/ThemeMarkers.h"

#include <vector>

namespace engine {
class Component;
}

namespace LightmapTable {

// Empties the engine's table.
void Clear();

// Installs a table of the distinct textures of `lightmapDatas` (equal paths share one slot) in
// non-directional mode, and points the mesh renderer of lit[i] at entry i's slot, with the whole
// texture over its mesh. Returns the slots. An entry without its texture is a configuration error
// that stops the rebuild (the table stays empty).
std::vector<int> Rebuild(const std::vector<SOR_TemplateLightmapData*>& lightmapDatas,
                         const std::vector<engine::Component*>& lit);

// Gathers the live ThemeData markers into `themeData` and the light texture of each one's
// variant into `lightmapDatas` (`placeholder` where the variant has none), dresses each in its
// variant's material when `setMaterials`, and rebuilds the table. A marker whose kind or variant
// the theme lacks gets nothing and leaves the others' pairing as it is.
void LightThemedObjects(SOR_TemplateLightmapData* placeholder,
                        std::vector<engine::Ref<ThemeData>>& themeData,
                        std::vector<engine::Ref<SOR_TemplateLightmapData>>& lightmapDatas,
                        bool setMaterials);

}  // namespace LightmapTable
