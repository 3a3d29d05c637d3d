/*
 * Ends a round on whichever comes first, an emptied half or the timer, and raises OnRoundComplete
 * with the scores. Both paths share roundComplete, so the later one does nothing until RoundStart
 * clears the flag. A timeout raises no win event.
 */
#include "game/match/ScoreManager.h"

#include "engine/core/TypeBuilder.h"

void ScoreManager::onEnable() {
  OnScoreChanged.Register(this, "ScoreChanged");
  OnRoundStart.Register(this, "RoundStart");
  OnRoundTimerEnded.Register(this, "RoundTimerEnded");
}

void ScoreManager::onDisable() {
  OnScoreChanged.Unregister();
  OnRoundStart.Unregister();
  OnRoundTimerEnded.Unregister();
}

void ScoreManager::ScoreChanged(const Objs&) {
  if (roundComplete || !gameScore) return;
  bool aiWon;
  // Scores count the pucks lying in a half, so the side at zero has cleared its own and wins:
  // aiScore 0 with playerScore 10 is an AI win.
  if (gameScore->aiScore == 0) {
    aiWon = true;
  } else if (gameScore->playerScore == 0) {
    aiWon = false;
  } else {
    return;
  }
  // Set before the events go out, so a score change caused by a listener cannot end the round a
  // second time.
  roundComplete = true;
  raiseRoundComplete();
  if (auto* win = (aiWon ? OnAiWin : OnPlayerWin).get()) win->Invoke(Objs{});
}

void ScoreManager::RoundStart(const Objs&) {
  roundComplete = false;
}

void ScoreManager::RoundTimerEnded(const Objs&) {
  if (roundComplete) return;
  roundComplete = true;
  raiseRoundComplete();
}

void ScoreManager::raiseRoundComplete() {
  if (!OnRoundComplete) return;
  // Without a score object the round still completes, reporting 0 for both sides.
  const std::int32_t player = gameScore ? gameScore->playerScore : 0;
  const std::int32_t ai = gameScore ? gameScore->aiScore : 0;
  OnRoundComplete->Invoke(Objs{engine::Value(this), player, ai});
}

void ScoreManager::reflect(engine::TypeRegistry& r) {
  r.type<ScoreManager, engine::Component>("ScoreManager")
      .field<&ScoreManager::gameScore>("gameScore")
      .field<&ScoreManager::OnRoundTimerEnded>("OnRoundTimerEnded")
      .field<&ScoreManager::OnScoreChanged>("OnScoreChanged")
      .field<&ScoreManager::OnRoundStart>("OnRoundStart")
      .field<&ScoreManager::OnRoundComplete>("OnRoundComplete")
      .field<&ScoreManager::OnPlayerWin>("OnPlayerWin")
      .field<&ScoreManager::OnAiWin>("OnAiWin")
      .field<&ScoreManager::roundComplete>("roundComplete")
      .handler<&ScoreManager::ScoreChanged>("ScoreChanged")
      .handler<&ScoreManager::RoundStart>("RoundStart")
      .handler<&ScoreManager::RoundTimerEnded>("RoundTimerEnded");
}
