#pragma once

#include "engine/core/Component.h"
#include "game/ai/SOE_DifficultyVariationCombo.h"
#include "game/core/RegisterEvent.h"
#include "game/core/Variables.h"
#include "game/match/SOR_GameScore.h"

#include <vector>

// Scripts the outcome of games and rounds: a per-game list says whether the player is meant to
// win the game, a round pattern drawn for that game says which rounds, and each round draws a
// combo of variations for the outcome it is meant to have. While the round runs the combo's
// current variation is written every 0.25 s (its Winning or Losing set by the score); past the
// round's chosen duration, fixed end-of-round values.
class AiDifficultyModifier : public engine::Component {
 public:
  using FloatVariable = Kestrune::Attributes::FloatVariable;
  using Combo = SOE_DifficultyVariationCombo;
  static constexpr float kPeriod = 0.25f;
  static constexpr std::size_t kRounds = 3;

  Tamsel::Events::RegisterEvent OnLevelLoad;
  Tamsel::Events::RegisterEvent OnRoundLoad;
  Tamsel::Events::RegisterEvent OnRoundStart;
  Tamsel::Events::RegisterEvent OnRoundComplete;
  engine::Ref<SOR_GameScore> gameScore;
  engine::Ref<FloatVariable> aiShotAccuracy;  // receives the position-accuracy entries
  // Receives the angle-accuracy entries, so that every value the AI reads is this arena's.
  engine::Ref<FloatVariable> aiAngleAccuracy;
  engine::Ref<FloatVariable> aiLerpSpeedMultiplier;
  engine::Ref<FloatVariable> aiMovePuckToLaunchZoneDelayMultiplier;
  engine::Ref<FloatVariable> aiMovePuckOutOfLaunchZoneDelay;
  engine::Ref<FloatVariable> aiShootPuckDelay;
  std::vector<engine::Ref<Combo>> winningCombos;  // for rounds the player is meant to win
  std::vector<engine::Ref<Combo>> losingCombos;
  engine::Ref<Combo> selectedCombo;
  // Per game: 1 = the player is meant to win, 0 = to lose. Nine wins, then a loss, three times.
  std::vector<std::int32_t> finalGameOutcomeList = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0,  //
                                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 0,  //
                                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  // Round patterns (one row per pattern, one column per round). Not content fields: they keep
  // these values.
  std::vector<std::vector<std::int32_t>> winningRoundOutcomeList = {
      {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  std::vector<std::vector<std::int32_t>> losingRoundOutcomeList = {{1, 0, 0}, {0, 1, 0}};
  std::vector<std::int32_t> sessionDurationList = {60};  // candidate round durations, seconds
  float finalAccuracy = 0;
  float finalAngleAccuracy = 0;
  float finalLerpSpeedMultiplier = 0;
  float finalMovePuckToLaunchPosDelayMultiplier = 0;
  float finalMovePuckOutOfLaunchZoneDelay = 0;
  float finalShootPuckDelay = 0;
  std::int32_t currentGameOutcome = 0;
  std::int32_t currrentRoundOutcome = 0;
  std::int32_t currentSessionDuration = 0;  // duration drawn for the current round
  std::vector<std::int32_t> currentRoundOutcomeList = std::vector<std::int32_t>(kRounds, 0);
  bool isRoundComplete = false;
  float timer = 0;              // seconds since the round started
  std::int32_t gameCount = 0;   // zero-based
  std::int32_t roundCount = 0;  // zero-based

  void onEnable() override;
  // Unlinks; a disabled component hears no round completion, so its routines end here.
  void onDisable() override;

  // [sender, game number counted from 1]: the game's outcome and its round pattern.
  void LevelLoad(const Objs& objs);
  // [sender, round number counted from 1]: the round's outcome, combo and duration; starts
  // writing (the first write 0.25 s later).
  void RoundLoad(const Objs& objs);
  void RoundStart(const Objs& objs);
  // The routines end at their next step, so one more set is written after the completion.
  void RoundComplete(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  void loadRoundParameters();
  void writeParameters();

  engine::RoutineId parameterRoutine_ = 0;
  engine::RoutineId timerRoutine_ = 0;
};
