/*
 * Builds the render state's lightmap list and tells mesh renderers which entry to use.
 * LightThemedObjects walks the live markers, resolves them to variants and collects light data and
 * markers in two parallel lists. Rebuild then folds equal textures together, hands out the slots
 * and installs the table. The shared index is what ties a texture to its renderer, so the two
 * lists must grow together.
 */
#include "game/presentation/LightmapTable.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderState.h"

#include <spdlog/spdlog.h>

namespace LightmapTable {

void Clear() {
  engine::RenderState::current().lightmaps.clear();
}

std::vector<int> Rebuild(const std::vector<SOR_TemplateLightmapData*>& lightmapDatas,
                         const std::vector<engine::Component*>& lit) {
  std::vector<engine::LightmapData> table;
  // Textures A, B, A give a table of A, B and slots 0, 1, 0.
  std::vector<int> slots(lightmapDatas.size(), -1);
  for (std::size_t i = 0; i < lightmapDatas.size(); ++i) {
    const SOR_TemplateLightmapData* data = lightmapDatas[i];
    if (!data || data->lightmap.empty()) {
      spdlog::error("lightmaps: entry {} has no light texture; the table stays empty", i);
      // This leaves before a renderer has been touched, so the renderers keep the indices they
      // had.
      Clear();
      return {};
    }
    int slot = -1;
    for (std::size_t e = 0; e < table.size(); ++e) {
      if (table[e].lightmapColor == data->lightmap) slot = static_cast<int>(e);
    }
    if (slot < 0) {
      slot = static_cast<int>(table.size());
      table.push_back({data->lightmap, data->lightmap});
    }
    slots[i] = slot;
  }
  for (std::size_t i = 0; i < slots.size() && i < lit.size(); ++i) {
    engine::MeshRenderer* renderer =
        lit[i] ? lit[i]->sceneObject().getComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) continue;
    renderer->lightmapIndex = slots[i];
    renderer->lightmapScaleOffset = {1, 1, 0, 0};
  }
  engine::RenderState& state = engine::RenderState::current();
  state.lightmaps = std::move(table);
  state.lightmapsMode = engine::LightmapsMode::NonDirectional;
  return slots;
}

void LightThemedObjects(SOR_TemplateLightmapData* placeholder,
                        std::vector<engine::Ref<ThemeData>>& themeData,
                        std::vector<engine::Ref<SOR_TemplateLightmapData>>& lightmapDatas,
                        bool setMaterials) {
  lightmapDatas.clear();
  Clear();
  themeData.clear();
  std::vector<SOR_TemplateLightmapData*> datas;
  std::vector<engine::Component*> lit;
  for (ThemeData* marker : engine::runtime().findAll<ThemeData>()) {
    // Markers skipped further down stay in themeData, so its indices need not match those of
    // lightmapDatas.
    themeData.emplace_back(marker);
    const SOR_CurrentThemeData* current = marker->currentThemeData.get();
    if (!current) continue;
    const auto kind = current->templateMap.find(marker->templateType.get());
    if (kind == current->templateMap.end()) continue;
    const std::vector<TemplateData>& variants = kind->second;
    if (marker->variantNumber < 0 ||
        static_cast<std::size_t>(marker->variantNumber) >= variants.size()) {
      spdlog::error("ThemeData on '{}': variant {} of {}; it is left as it is",
                    marker->sceneObject().name(), marker->variantNumber, variants.size());
      continue;
    }
    const TemplateData& variant = variants[marker->variantNumber];
    SOR_TemplateLightmapData* light = variant.templateLightmapData.get();
    // A null placeholder here becomes an entry without a texture, which makes Rebuild drop the
    // whole table.
    if (!light) light = placeholder;
    lightmapDatas.emplace_back(light);
    datas.push_back(light);
    lit.push_back(marker);
    // Done before Rebuild, so materials change even when the table ends up empty.
    if (setMaterials && variant.material) {
      if (auto* renderer = marker->sceneObject().getComponent<engine::MeshRenderer>())
        renderer->setMaterial(variant.material.get());
    }
  }
  Rebuild(datas, lit);
}

}  // namespace LightmapTable
