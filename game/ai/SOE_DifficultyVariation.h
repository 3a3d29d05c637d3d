#pragma once

#include "game/core/ScriptableBases.h"

#include <cstdint>

// One set of the AI's tuning values for either state of the match. "Winning" and "Losing" always
// refer to the player.
class SOE_DifficultyVariation : public EditableSO {
 public:
  float positionAccuracyWhenPlayerWinning = 0;
  float positionAccuracyWhenLosing = 0;
  float angleAccuracyWhenWinning = 0;
  float angleAccuracyWhenLosing = 0;
  float lerpSpeedMultiplierWhenWinning = 0;
  float lerpSpeedMultiplierWhenLosing = 0;
  float movePuckToLaunchPosDelayMultiplierWhenWinning = 0;
  float movePuckToLaunchPosDelayMultiplierWhenLosing = 0;
  float movePuckOutOfLaunchZoneDelayWhenWinning = 0;
  float movePuckOutOfLaunchZoneDelayWhenLosing = 0;
  float shootPuckDelayWhenWinning = 0;
  float shootPuckDelayWhenLosing = 0;
  // The Winning set applies while the AI's score (pucks in its half) is greater than this.
  std::int32_t scoreWhenShiftToWinningParams = 0;

  // One side's set of the values.
  struct Values {
    float positionAccuracy, angleAccuracy, lerpSpeedMultiplier, movePuckToLaunchPosDelayMultiplier,
        movePuckOutOfLaunchZoneDelay, shootPuckDelay;
  };
  // The set in force at this AI score.
  Values valuesAt(std::int32_t aiScore) const {
    if (aiScore > scoreWhenShiftToWinningParams) {
      return {
          positionAccuracyWhenPlayerWinning,       angleAccuracyWhenWinning,
          lerpSpeedMultiplierWhenWinning,          movePuckToLaunchPosDelayMultiplierWhenWinning,
          movePuckOutOfLaunchZoneDelayWhenWinning, shootPuckDelayWhenWinning};
    }
    return {positionAccuracyWhenLosing,
            angleAccuracyWhenLosing,
            lerpSpeedMultiplierWhenLosing,
            movePuckToLaunchPosDelayMultiplierWhenLosing,
            movePuckOutOfLaunchZoneDelayWhenLosing,
            shootPuckDelayWhenLosing};
  }

  static void reflect(engine::TypeRegistry& r);
};
