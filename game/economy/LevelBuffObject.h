// The bonus table of one level buff: rows of level, per-level bonus factor and the start mark.
#pragma once

#include "engine/core/DataAsset.h"

#include <vector>

struct LevelBuffMap {
  std::int32_t level = 0;
  float bonusFactor = 0;
  bool isStart = false;  // its factor is the buff's factor at level 1

  static void reflect(engine::TypeRegistry& r);
};

class LevelBuffObject : public engine::DataAsset {
 public:
  std::vector<LevelBuffMap> upgrades;

  static void reflect(engine::TypeRegistry& r);
};
