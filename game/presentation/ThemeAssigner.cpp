/*
 * Puts a level's theme in force when the level starts. The start event brings the level or a map
 * holding it, the theme found for it is written into the current-theme asset, and UpdateTheme then
 * lights the themed objects and dresses the scene. The event is heard only between enable and
 * disable.
 */
#include "game/presentation/ThemeAssigner.h"

#include "engine/core/TypeBuilder.h"
#include "game/presentation/LightmapTable.h"
#include "game/presentation/SceneLook.h"
#include "game/scenes/MapManager.h"

void ThemeAssigner::onEnable() {
  // The text must match the handler name given in reflect.
  OnLevelStart.Register(this, "StartGame");
}

void ThemeAssigner::onDisable() {
  OnLevelStart.Unregister();
}

void ThemeAssigner::StartGame(const Objs& objs) {
  const Tamsel::Map::LevelData* level = objs.object<Tamsel::Map::LevelData>(0);
  if (!level) {
    if (const auto* map = objs.object<Tamsel::Map::MapManager>(0)) level = map->currentLevel.get();
  }
  SOR_LevelThemeMap* themes = levelThemeMap.get();
  SOE_ThemeData* theme = themes ? themes->themeOf(level) : nullptr;
  if (!theme || !currentTheme) return;
  currentTheme->data = theme;
  // LoadDictionary builds templateMap from `data`, so it must follow the assignment; run earlier,
  // it would index the previous theme's kinds.
  currentTheme->LoadDictionary();
  UpdateTheme();
}

void ThemeAssigner::UpdateTheme() {
  LightmapTable::LightThemedObjects(placeholderLightmap.get(), themeData, lightmapDatas, false);
  if (const SOE_ThemeData* theme = currentTheme ? currentTheme->data.get() : nullptr)
    SceneLook::DressLevel(*theme);
}

void ThemeAssigner::reflect(engine::TypeRegistry& r) {
  using Self = ThemeAssigner;
  r.type<Self, engine::Component>("ThemeAssigner")
      .field<&Self::currentTheme>("currentTheme")
      .field<&Self::levelThemeMap>("levelThemeMap")
      .field<&Self::OnLevelStart>("OnLevelStart")
      .field<&Self::placeholderLightmap>("placeholderLightmap")
      .handler<&Self::StartGame>("StartGame")
      .operation<&Self::UpdateTheme>("UpdateTheme");
}
