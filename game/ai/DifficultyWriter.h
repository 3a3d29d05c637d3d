// What the two difficulty components share: the six AI tuning variables they write, the round
// clock and the periodic writer routine.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ai/SOE_DifficultyVariation.h"
#include "game/core/Variables.h"

#include <functional>

// The AI variables a difficulty component writes; an unset one is skipped.
struct AiTuningTargets {
  using Target = engine::Ref<Kestrune::Attributes::FloatVariable>;
  Target& positionAccuracy;
  Target& angleAccuracy;
  Target& lerpSpeedMultiplier;
  Target& movePuckToLaunchZoneDelayMultiplier;
  Target& shootPuckDelay;
  Target& movePuckOutOfLaunchZoneDelay;

  void write(const SOE_DifficultyVariation::Values& values) const;
};

// Calls `write` every `period` seconds of scaled time, the first a period after the start, until
// `roundComplete` reads true (checked before the first wait and after each write).
engine::Routine WriteEvery(float period, const bool& roundComplete, std::function<void()> write);
// Adds each frame's scaled time to `timer` from the next frame on, until `roundComplete` reads
// true.
engine::Routine RunRoundClock(float& timer, const bool& roundComplete);
