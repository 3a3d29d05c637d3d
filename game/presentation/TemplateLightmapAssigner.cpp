/*
 * Collects the live TemplateLightmapData components and hands them, with their assets, to
 * LightmapTable. Enabling and the map event both lead to UpdateLightmaps, which starts from empty
 * lists, so repeated calls do not pile up entries.
 */
#include "game/presentation/TemplateLightmapAssigner.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/presentation/LightmapTable.h"

void TemplateLightmapAssigner::onEnable() {
  OnMapLoaded.Register(this, "MapLoaded");
  // Covers objects already present, since a map that loaded before this point raised its event
  // unheard.
  UpdateLightmaps();
}

void TemplateLightmapAssigner::onDisable() {
  OnMapLoaded.Unregister();
}

void TemplateLightmapAssigner::MapLoaded(const Objs&) {
  UpdateLightmaps();
}

void TemplateLightmapAssigner::UpdateLightmaps() {
  LightmapTable::Clear();
  lightmapDataTemplates.clear();
  lightmapDatas.clear();
  std::vector<SOR_TemplateLightmapData*> datas;
  std::vector<engine::Component*> lit;
  // One pass fills the lists in step, so datas[i] belongs to lit[i]. A component without an asset
  // still adds its null entry; skipping it in one list alone would shift the pairs after it.
  for (TemplateLightmapData* t : engine::runtime().findAll<TemplateLightmapData>()) {
    lightmapDataTemplates.emplace_back(t);
    lightmapDatas.emplace_back(t->lightmapData.get());
    datas.push_back(t->lightmapData.get());
    lit.push_back(t);
  }
  LightmapTable::Rebuild(datas, lit);
}

void TemplateLightmapAssigner::reflect(engine::TypeRegistry& r) {
  using Self = TemplateLightmapAssigner;
  r.type<Self, engine::Component>("TemplateLightmapAssigner")
      .field<&Self::OnMapLoaded>("OnMapLoaded")
      .handler<&Self::MapLoaded>("MapLoaded")
      .operation<&Self::UpdateLightmaps>("UpdateLightmaps");
}
