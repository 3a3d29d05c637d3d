// Dresses the level in its theme when it starts: sky, backdrop and the baked light of every
// themable object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/RegisterEvent.h"
#include "game/presentation/ThemeMarkers.h"

#include <vector>

class ThemeAssigner : public engine::Component {
 public:
  engine::Ref<SOR_CurrentThemeData> currentTheme;
  engine::Ref<SOR_LevelThemeMap> levelThemeMap;
  Tamsel::Events::RegisterEvent OnLevelStart;
  engine::Ref<SOR_TemplateLightmapData> placeholderLightmap;
  std::vector<engine::Ref<ThemeData>> themeData;
  std::vector<engine::Ref<SOR_TemplateLightmapData>> lightmapDatas;

  // objs[0]: the level that starts, or the map whose current level it is (as the map-loaded
  // notice sends it). A level without a theme changes nothing.
  void StartGame(const Objs& objs);
  void UpdateTheme();

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);
};
