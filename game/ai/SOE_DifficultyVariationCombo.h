#pragma once

#include "game/ai/SOE_DifficultyVariation.h"

#include <vector>

// Variations that follow one another over a round, each holding an equal share of its duration.
class SOE_DifficultyVariationCombo : public EditableSO {
 public:
  std::vector<engine::Ref<SOE_DifficultyVariation>> DifficultyVariationOrder;
  engine::Ref<SOE_DifficultyVariation> currentVariation;  // the variation in force, or none

  // Splits maxSeconds into whole-second segments, one per variation, and makes the variation of
  // the segment holding currentSeconds current. Past the last segment (or with segments of
  // length 0) the current variation stays.
  void GetCurrentDifficulty(std::int32_t currentSeconds, std::int32_t maxSeconds);

  void onDisable() override { currentVariation = nullptr; }

  static void reflect(engine::TypeRegistry& r);
};
