/*
 * Describes the variation asset to the type registry: six tuning values, each held once for the
 * Winning and once for the Losing set, and the score threshold between the sets. The difficulty
 * components pass aiScore to valuesAt and write the set it returns.
 */
#include "game/ai/SOE_DifficultyVariation.h"

#include "engine/core/TypeBuilder.h"

void SOE_DifficultyVariation::reflect(engine::TypeRegistry& r) {
  using Self = SOE_DifficultyVariation;
  // The strings repeat the member names exactly, and only the first says PlayerWinning where the
  // others say Winning, so they cannot be built from one pattern.
  r.type<Self, EditableSO>("SOE_DifficultyVariation")
      .field<&Self::positionAccuracyWhenPlayerWinning>("positionAccuracyWhenPlayerWinning")
      .field<&Self::positionAccuracyWhenLosing>("positionAccuracyWhenLosing")
      .field<&Self::angleAccuracyWhenWinning>("angleAccuracyWhenWinning")
      .field<&Self::angleAccuracyWhenLosing>("angleAccuracyWhenLosing")
      .field<&Self::lerpSpeedMultiplierWhenWinning>("lerpSpeedMultiplierWhenWinning")
      .field<&Self::lerpSpeedMultiplierWhenLosing>("lerpSpeedMultiplierWhenLosing")
      .field<&Self::movePuckToLaunchPosDelayMultiplierWhenWinning>(
          "movePuckToLaunchPosDelayMultiplierWhenWinning")
      .field<&Self::movePuckToLaunchPosDelayMultiplierWhenLosing>(
          "movePuckToLaunchPosDelayMultiplierWhenLosing")
      .field<&Self::movePuckOutOfLaunchZoneDelayWhenWinning>(
          "movePuckOutOfLaunchZoneDelayWhenWinning")
      .field<&Self::movePuckOutOfLaunchZoneDelayWhenLosing>(
          "movePuckOutOfLaunchZoneDelayWhenLosing")
      .field<&Self::shootPuckDelayWhenWinning>("shootPuckDelayWhenWinning")
      .field<&Self::shootPuckDelayWhenLosing>("shootPuckDelayWhenLosing")
      .field<&Self::scoreWhenShiftToWinningParams>("scoreWhenShiftToWinningParams");
}
