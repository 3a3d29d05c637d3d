// Applies the theme in force when it starts (after the level's own ThemeAssigner has chosen it on
// the map's load) and on request: like ThemeAssigner, and it also dresses each themable object in
// its variant's material. It rebuilds the same table from the same objects, so the slots the
// ThemeAssigner gave stay valid.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/presentation/ThemeMarkers.h"

#include <vector>

class ThemeLightmapAssigner : public engine::Component {
 public:
  engine::Ref<SOR_CurrentThemeData> currentThemeData;
  engine::Ref<SOR_TemplateLightmapData> placeholderLightmap;
  std::vector<engine::Ref<ThemeData>> themeData;
  std::vector<engine::Ref<SOR_TemplateLightmapData>> lightmapDatas;

  void ApplyTheme();
  void UpdateTheme();

  void onStart() override { ApplyTheme(); }

  static void reflect(engine::TypeRegistry& r);
};
