// The versus match on the level state machine: rounds are counted by entries into the start
// state, played in the play state, decided from the score manager's round-complete notice after
// a slow-motion pause, and the match ends as soon as a side has totalRounds - 1 round wins.
#pragma once

#include "engine/core/Routine.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "game/scenes/LevelStates.h"
#include "game/scenes/VersusLevelManager.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Map::Versus {

class LevelState : public Map::LevelState<VersusLevelManager> {
 public:
  void Init() override { name = "LevelState"; }
  static void reflect(engine::TypeRegistry& r);
};

class LevelStartState : public Map::LevelStartState<VersusLevelManager> {
 public:
  engine::Ref<Tamsel::Events::EventObject> OnRoundLoad;  // [state, round number]

  void onEnable() override;
  static void reflect(engine::TypeRegistry& r);
};

class LevelPlayState : public Map::LevelPlayState<VersusLevelManager> {
 public:
  float roundCompleteDelay = 1.5f;  // seconds of game time, played at slow-motion scale
  Tamsel::IntOption roundsEndedByTime;
  engine::Ref<Tamsel::Events::EventObject> OnRoundStart;     // [state, currRound record]
  engine::Ref<Tamsel::Events::EventObject> OnRoundWonAnim;   // [state, round, player won, count]
  engine::Ref<Tamsel::Events::EventObject> OnRoundComplete;  // [state, round, player won, count]
  Tamsel::Events::RegisterEvent OnScoreUpdate;  // the score manager's round-complete notice
  // Round wins of the match; kept for the life of the component, so a continue carries them.
  std::int32_t userWinCount = 0;
  std::int32_t aiWinCount = 0;
  engine::RoutineId scoreUpdate = 0;  // the round-end routine last started, 0 for none
  // Losing the deciding round offers a revive first (once per match) instead of failing at once.
  bool offerRevive = false;
  bool revived = false;

  static constexpr float kSlowMotionScale = 0.3f;

  void onEnable() override;
  void onDisable() override;

  // [sender, player score, opponent score]; a list without both scores is ignored.
  void ScoreUpdate(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine RoundEnd(std::int32_t playerScore, std::int32_t aiScore, std::uint64_t token);
  // Every round-end routine not yet finished, as (token, id): leaving the state stops them all.
  std::vector<std::pair<std::uint64_t, engine::RoutineId>> running_;
  std::uint64_t nextToken_ = 0;
  // Set while a round-end routine holds the game in slow motion.
  bool slowMotion_ = false;
};

class LevelCompleteState : public Map::LevelCompleteState<VersusLevelManager> {
 public:
  void onEnable() override;
  static void reflect(engine::TypeRegistry& r);
};

class LevelFailState : public Map::LevelFailState<VersusLevelManager> {
 public:
  void onEnable() override;
  static void reflect(engine::TypeRegistry& r);
};

// The second chance after a lost deciding round: taken, the opponent's win of that round is
// withdrawn and the round is played again under its own number; declined, the match goes on to
// the loss.
class LevelReviveState : public Map::LevelReviveState<VersusLevelManager> {
 public:
  engine::Ref<LevelPlayState> playState;

  void PlayLevel(const Objs& objs) override;
  static void reflect(engine::TypeRegistry& r);
};

class LevelEndState : public Map::LevelEndState<VersusLevelManager> {
 public:
  engine::Ref<Tamsel::Events::EventObject> DoGameQuit;  // [state], raised on entry

  void onEnable() override;
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Map::Versus
