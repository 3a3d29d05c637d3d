#pragma once

#include "engine/core/DataAsset.h"

// The shared state of one idle-style upgrade (sling force, puck size, popularity, reward bonus).
// The upgrade component is its only writer; the match and the economy read the fields directly.
// The three fields, in this order, are also the record the upgrade saves and loads.
class LevelBuffData : public engine::DataAsset {
 public:
  std::int32_t level = 0;      // 1 is the first level; only grows, one at a time, up to the cap
  float bonusFactor = 0;       // bonus added per level at the current level band
  float totalBonusFactor = 0;  // accumulated bonus as a fraction: 0.25 is +25 %

  static void reflect(engine::TypeRegistry& r);
};
