// Applies the theme in force on request: like ThemeAssigner, and it also dresses each themable
// object in its variant's material.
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

  static void reflect(engine::TypeRegistry& r);
};
