// The map asset of the game: a BaseMapManager of LevelData.
#pragma once

#include "game/scenes/BaseMapManager.h"

namespace Tamsel::Map {

class MapManager : public BaseMapManager<LevelData> {
 public:
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Map
