/*
 * Applies the current level's theme to the sky and the menu's background overlay when it is
 * enabled.
 */
#include "game/presentation/MenuThemeAssigner.h"

#include "engine/core/TypeBuilder.h"
#include "game/core/GameManager.h"
#include "game/presentation/SceneLook.h"
#include "game/scenes/MapManager.h"

// Null when there is no game manager or it has no loader.
Tamsel::Map::MapLoader* MenuThemeAssigner::mapLoader() const {
  GameManager* gm = GameManager::instance();
  return gm ? gm->mapLoader.get() : nullptr;
}

void MenuThemeAssigner::onEnable() {
  const Tamsel::Map::MapLoader* loader = mapLoader();
  const Tamsel::Map::MapManager* map = loader ? loader->currentMap.get() : nullptr;
  // A missing loader, map or theme map ends in a null theme, and the return below then leaves sky
  // and overlay as they are.
  const SOE_ThemeData* theme =
      levelThemeMap && map ? levelThemeMap->themeOf(map->currentLevel.get()) : nullptr;
  if (!theme) return;
  SceneLook::SetSky(theme->skyBox.get());
  // The sky has been set by now, so a missing image costs only the overlay.
  if (engine::ui::Image* image = backgroundOverlayImage.get())
    image->material = theme->menuBackgroundOverlay;
}

void MenuThemeAssigner::reflect(engine::TypeRegistry& r) {
  using Self = MenuThemeAssigner;
  r.type<Self, engine::Component>("MenuThemeAssigner")
      .field<&Self::levelThemeMap>("levelThemeMap")
      .field<&Self::backgroundOverlayImage>("backgroundOverlayImage");
}
