/*
 * Runs a versus match through states that share one VersusLevelManager. Entering the start state
 * advances the round; in the play state, ScoreUpdate starts a RoundEnd routine, which waits in
 * slow motion, credits the win, and then either starts the next round or ends the match by
 * completing, failing or offering a revive. The complete and fail states update the map and record
 * the result, while a revive takes one opponent win back from the play state. The win counts live
 * in the play state, the round number in the manager.
 */
#include "game/scenes/VersusStates.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <memory>
#include <spdlog/spdlog.h>

namespace Map::Versus {

namespace {
engine::Value self(engine::Object* state) {
  return engine::Value(state);
}
}  // namespace

// --- LevelStartState

void LevelStartState::onEnable() {
  VersusLevelManager* manager = levelManager.get();
  // Counted before the base entry and OnRoundLoad, so both see the new number; the first entry
  // takes 0 to 1.
  if (manager) manager->currRound.setValue(manager->currRound.value() + 1);
  Map::LevelStartState<VersusLevelManager>::onEnable();
  if (OnRoundLoad) {
    OnRoundLoad->Invoke(Objs{self(this), manager ? manager->currRound.value() : std::int32_t{0}});
  }
}

// --- LevelPlayState

void LevelPlayState::onEnable() {
  Map::LevelPlayState<VersusLevelManager>::onEnable();
  roundsEndedByTime.setValue(0);
  if (OnRoundStart) {
    // Stays an empty value when there is no manager, so the event list still has two entries.
    engine::Value round;
    if (VersusLevelManager* manager = levelManager.get()) {
      // The record itself, not a copy: it lives in the manager, so the reference does not own it.
      round = engine::SharedRef::of(
          std::shared_ptr<Tamsel::IntOption>(std::shared_ptr<void>(), &manager->currRound));
    }
    OnRoundStart->Invoke(Objs{self(this), round});
  }
  // Registered last: a score notice raised while the OnRoundStart listeners run does not start a
  // round end.
  OnScoreUpdate.Register(this, "ScoreUpdate");
}

void LevelPlayState::onDisable() {
  Map::LevelPlayState<VersusLevelManager>::onDisable();
  OnScoreUpdate.Unregister();
  // Several notices can arrive in one round, each with its own routine. All are stopped, so none
  // credits a win after the state is left.
  for (const auto& entry : running_)
    stopRoutine(entry.second);
  running_.clear();
  scoreUpdate = 0;
  // A routine stopped during its pause must not leave the game in slow motion.
  if (slowMotion_) {
    engine::time().timeScale = 1;
    slowMotion_ = false;
  }
}

void LevelPlayState::ScoreUpdate(const Objs& objs) {
  auto player = objs.get<std::int32_t>(1);
  auto ai = objs.get<std::int32_t>(2);
  if (!player || !ai) {
    spdlog::warn(
        "LevelPlayState '{}': ScoreUpdate needs [sender, player score, AI score] as ints; ignored",
        sceneObject().name());
    return;
  }
  // The routine's id is known only once startRoutine returns, but the routine may need to remove
  // its entry before that. The token is fixed beforehand and identifies the entry to both sides.
  const std::uint64_t token = ++nextToken_;
  running_.push_back({token, 0});
  scoreUpdate = startRoutine(RoundEnd(*player, *ai, token));
  // The routine may have finished (and dropped its entry) before its first wait.
  for (auto& entry : running_) {
    if (entry.first == token) entry.second = scoreUpdate;
  }
}

// The win counts change only after the pause, so a routine stopped while waiting leaves them as
// they were.
engine::Routine LevelPlayState::RoundEnd(std::int32_t playerScore, std::int32_t aiScore,
                                         std::uint64_t token) {
  VersusLevelManager* manager = levelManager.get();
  if (!manager) {
    spdlog::warn("LevelPlayState '{}': no levelManager; the round is not decided",
                 sceneObject().name());
    std::erase_if(running_, [token](const auto& entry) { return entry.first == token; });
    co_return;
  }
  // A tie goes to the player: 2 against 2 is a win, 3 against 2 a loss.
  const bool userWon = playerScore <= aiScore;  // fewer pucks in one's half is better
  // Counts as ended by time when neither score is 0: 2 against 3 does, 0 against 3 does not.
  if (playerScore != 0 && aiScore != 0) roundsEndedByTime.setValue(roundsEndedByTime.value() + 1);
  // With totalRounds 3 the threshold is 2, the best of three.
  const std::int32_t threshold = manager->totalRounds - 1;
  const std::int32_t round = manager->currRound.value();
  // The win is not credited yet, so the count is sent with 1 added. Nothing is announced once a
  // side already stands at the threshold.
  if (userWinCount != threshold && aiWinCount != threshold && OnRoundWonAnim) {
    OnRoundWonAnim->Invoke(
        Objs{self(this), round, userWon, (userWon ? userWinCount : aiWinCount) + 1});
  }

  engine::time().timeScale = kSlowMotionScale;
  slowMotion_ = true;
  // Game time runs at 0.3 here, so the default 1.5 seconds last about 5 real seconds.
  co_await engine::WaitSeconds{roundCompleteDelay};
  engine::time().timeScale = 1;
  slowMotion_ = false;

  (userWon ? userWinCount : aiWinCount) += 1;
  // Done: the transitions below disable this state, which must not stop this routine again.
  std::erase_if(running_, [token](const auto& entry) { return entry.first == token; });
  // With totalRounds 1 the threshold is 0, which the loser's count matches after the first round;
  // the comparison of the two counts below still picks the right side.
  if (userWinCount == threshold || aiWinCount == threshold) {
    if (!userWon && offerRevive && !revived) {
      // Set before the transition and not cleared in this class, so a second deciding loss goes to
      // FailLevel.
      revived = true;
      ReviveLevel(Objs{});
    } else if (userWinCount > aiWinCount) {
      CompleteLevel(Objs{});
    } else {
      FailLevel(Objs{});
    }
    // A deciding round ends here, so OnRoundComplete is raised only for rounds that another one
    // follows.
    co_return;
  }
  if (OnRoundComplete) {
    OnRoundComplete->Invoke(
        Objs{self(this), manager->currRound.value(), userWon, userWon ? userWinCount : aiWinCount});
  }
  // Entering the start state again is what advances the round number.
  StartLevel(Objs{});
}

// --- LevelCompleteState, LevelFailState

void LevelCompleteState::onEnable() {
  // The enter events run first, so their listeners still see the previous match's matchWon.
  Map::LevelCompleteState<VersusLevelManager>::onEnable();
  if (VersusLevelManager* manager = levelManager.get()) {
    // Runs after the base entry, so a trophy total changed by its listeners already decides the
    // arena.
    manager->UpdateMap();
    if (manager->matchWon) manager->matchWon->value = true;
  }
}

void LevelFailState::onEnable() {
  Map::LevelFailState<VersusLevelManager>::onEnable();
  if (VersusLevelManager* manager = levelManager.get()) {
    // A loss moves the map too: fewer trophies can select an earlier stage.
    manager->UpdateMap();
    if (manager->matchWon) manager->matchWon->value = false;
  }
}

// --- LevelReviveState

void LevelReviveState::PlayLevel(const Objs& objs) {
  // Done before the base call, so play resumes with the lowered count: a match lost 1 to 2
  // continues at 1 to 1. Without playState the revive still goes ahead, but the opponent keeps the
  // win.
  if (LevelPlayState* play = playState.get(); play && play->aiWinCount > 0) play->aiWinCount -= 1;
  Map::LevelReviveState<VersusLevelManager>::PlayLevel(objs);
}

// --- LevelEndState

void LevelEndState::onEnable() {
  Map::LevelEndState<VersusLevelManager>::onEnable();
  // Raised after the base entry is done, since a listener may switch the states' object off, as
  // VersusLevelManager::GameQuit does.
  if (DoGameQuit) DoGameQuit->Invoke(Objs{self(this)});
}

// --- Registration

void LevelState::reflect(engine::TypeRegistry& r) {
  r.type<LevelState, Map::LevelState<VersusLevelManager>>("Map.Versus.LevelState");
}

void LevelStartState::reflect(engine::TypeRegistry& r) {
  r.type<LevelStartState, Map::LevelStartState<VersusLevelManager>>("Map.Versus.LevelStartState")
      .field<&LevelStartState::OnRoundLoad>("OnRoundLoad");
}

// The routine bookkeeping (scoreUpdate, running_, nextToken_, slowMotion_) is left unregistered:
// it has meaning only while the state runs.
void LevelPlayState::reflect(engine::TypeRegistry& r) {
  r.type<LevelPlayState, Map::LevelPlayState<VersusLevelManager>>("Map.Versus.LevelPlayState")
      .field<&LevelPlayState::roundCompleteDelay>("roundCompleteDelay")
      .field<&LevelPlayState::roundsEndedByTime>("roundsEndedByTime")
      .field<&LevelPlayState::OnRoundStart>("OnRoundStart")
      .field<&LevelPlayState::OnRoundWonAnim>("OnRoundWonAnim")
      .field<&LevelPlayState::OnRoundComplete>("OnRoundComplete")
      .field<&LevelPlayState::OnScoreUpdate>("OnScoreUpdate")
      .field<&LevelPlayState::userWinCount>("userWinCount")
      .field<&LevelPlayState::aiWinCount>("aiWinCount")
      .field<&LevelPlayState::offerRevive>("offerRevive")
      .field<&LevelPlayState::revived>("revived")
      .handler<&LevelPlayState::ScoreUpdate>("ScoreUpdate");
}

void LevelCompleteState::reflect(engine::TypeRegistry& r) {
  r.type<LevelCompleteState, Map::LevelCompleteState<VersusLevelManager>>(
      "Map.Versus.LevelCompleteState");
}

void LevelFailState::reflect(engine::TypeRegistry& r) {
  r.type<LevelFailState, Map::LevelFailState<VersusLevelManager>>("Map.Versus.LevelFailState");
}

void LevelReviveState::reflect(engine::TypeRegistry& r) {
  r.type<LevelReviveState, Map::LevelReviveState<VersusLevelManager>>("Map.Versus.LevelReviveState")
      .field<&LevelReviveState::playState>("playState");
}

void LevelEndState::reflect(engine::TypeRegistry& r) {
  r.type<LevelEndState, Map::LevelEndState<VersusLevelManager>>("Map.Versus.LevelEndState")
      .field<&LevelEndState::DoGameQuit>("DoGameQuit");
}

}  // namespace Map::Versus
