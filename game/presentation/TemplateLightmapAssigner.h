// Keeps the baked light of standalone template objects (their TemplateLightmapData) in the
// engine's table: when enabled, when a map has loaded, and on request.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/RegisterEvent.h"
#include "game/presentation/ThemeMarkers.h"

#include <vector>

class TemplateLightmapAssigner : public engine::Component {
 public:
  std::vector<engine::Ref<TemplateLightmapData>> lightmapDataTemplates;
  std::vector<engine::Ref<SOR_TemplateLightmapData>> lightmapDatas;
  Tamsel::Events::RegisterEvent OnMapLoaded;

  void MapLoaded(const Objs& objs);
  void UpdateLightmaps();

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};
