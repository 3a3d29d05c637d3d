// One stage of a level: a playable scene, and how the stage after it is chosen.
#pragma once

#include "engine/core/TypeRegistry.h"

#include <string>

namespace Tamsel::Map {

// How the next stage (or, on a level, the next level) is chosen.
enum class SpawnStrategy : std::int32_t {
  none = 0,         // nothing: the level is finished
  random = 1,       // any, uniformly, repeats allowed
  order = 2,        // the one at nextStageIndex (nextLevelIndex)
  smartRandom = 3,  // random without repeats from a pool, refilled after a set number of draws
};

struct BaseStageData {
  std::int32_t localIndex = 0;  // position within the level
  std::int32_t id = 0;          // stable within the level; saved progress refers to it
  std::string name;             // the stage's scene name
  bool isStart = false;         // editing aid
  SpawnStrategy spawnStrategy = SpawnStrategy::none;
  std::string nextStage;  // editing aid
  std::int32_t nextStageIndex = -1;
  std::int32_t index = 0;  // position across the whole map, shown to the player

  static void reflect(engine::TypeRegistry& r);
};

struct Stage : BaseStageData {
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Map
