// The level asset of the game: a BaseLevelData of Stage records.
#pragma once

#include "game/scenes/BaseLevelData.h"

namespace Tamsel::Map {

class LevelData : public BaseLevelData<Stage> {
 public:
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Map
