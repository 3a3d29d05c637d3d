// Dresses the menu in the theme of the level the player is at: sky and backdrop image.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/presentation/ThemeAssets.h"
#include "game/scenes/MapLoader.h"

class MenuThemeAssigner : public engine::Component {
 public:
  engine::Ref<SOR_LevelThemeMap> levelThemeMap;
  engine::Ref<engine::ui::Image> backgroundOverlayImage;

  // The game manager's map loader.
  Tamsel::Map::MapLoader* mapLoader() const;

  void onEnable() override;

  static void reflect(engine::TypeRegistry& r);
};
