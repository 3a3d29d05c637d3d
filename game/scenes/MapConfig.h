// How the map loader loads one map's stage scenes.
#pragma once

#include "game/scenes/MapManager.h"
#include "game/scenes/SceneData.h"

#include <string>

namespace Tamsel::Map {

struct MapConfig {
  engine::Ref<MapManager> map;
  bool isDefault = false;  // current at start (the last one wins)
  SceneManagement::SceneType sceneType = SceneManagement::SceneType::Default;
  std::int32_t sceneLimit = -1;  // queue limit for Queue stage scenes
  bool saveMap = true;           // save the position after every move
  std::string parentScene = "Gameplay";
  std::string mapPrefix = "Game/";  // stage scenes are <prefix><level asset name>/<stage name>

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Map
