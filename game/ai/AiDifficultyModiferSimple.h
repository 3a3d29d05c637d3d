#pragma once

#include "engine/core/Component.h"
#include "game/ai/SOE_DifficultyVariation.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Variables.h"
#include "game/match/SOR_GameScore.h"

// Rewrites the AI's six tuning values every 0.25 s of a round from one variation: the player's
// Winning set while the AI's half holds more pucks than the variation's threshold, else the
// Losing set; once the round is older than currentSessionDuration, fixed end-of-round values.
class AiDifficultyModiferSimple : public engine::Component {
 public:
  using FloatVariable = Kestrune::Attributes::FloatVariable;
  static constexpr float kPeriod = 0.25f;

  Tamsel::Events::RegisterEvent OnRoundLoad;
  Tamsel::Events::RegisterEvent OnRoundStart;
  Tamsel::Events::RegisterEvent OnRoundComplete;
  engine::Ref<SOE_DifficultyVariation> competitveVariation;
  engine::Ref<SOR_GameScore> gameScore;
  engine::Ref<FloatVariable> aiPositionAccuracy;
  engine::Ref<FloatVariable> aiAngleAccuracy;
  engine::Ref<FloatVariable> aiLerpSpeedMultiplier;
  engine::Ref<FloatVariable> aiMovePuckToLaunchZoneDelayMultiplier;
  engine::Ref<FloatVariable> aiMovePuckOutOfLaunchZoneDelay;
  engine::Ref<FloatVariable> aiShootPuckDelay;
  // Seconds after which the end-of-round values apply; one value for every instance.
  static inline std::int32_t currentSessionDuration = 45;
  float finalPositionAccuracy = 0;
  float finalAngleAccuracy = 0;
  float finalLerpSpeedMultiplier = 0;
  float finalMovePuckToLaunchPosDelayMultiplier = 0;
  float finalMovePuckOutOfLaunchZoneDelay = 0;
  float finalShootPuckDelay = 0;
  bool isRoundComplete = false;
  float timer = 0;  // seconds since the round started

  void onEnable() override;
  // Unlinks; a disabled component hears no round completion, so its routines end here.
  void onDisable() override;

  // Sets the end-of-round values and starts writing (the first write 0.25 s later).
  void RoundLoad(const Objs& objs);
  // Starts the round's clock.
  void RoundStart(const Objs& objs);
  // Stops both routines at once: values written so far stay.
  void RoundComplete(const Objs& objs);

  std::int32_t sessionDuration() const { return currentSessionDuration; }

  static void reflect(engine::TypeRegistry& r);

 private:
  void writeParameters();
  void stopRoutines();

  engine::RoutineId parameterRoutine_ = 0;
  engine::RoutineId timerRoutine_ = 0;
};
