/*
 * Turns score and timer events into one round-complete event per round, followed by a win event if
 * a half was emptied.
 */
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/match/SOR_GameScore.h"

// Ends the round when a half empties or the round timer runs out.
class ScoreManager : public engine::Component {
 public:
  engine::Ref<SOR_GameScore> gameScore;
  Tamsel::Events::RegisterEvent OnRoundTimerEnded;
  Tamsel::Events::RegisterEvent OnScoreChanged;
  Tamsel::Events::RegisterEvent OnRoundStart;
  engine::Ref<Tamsel::Events::EventObject> OnRoundComplete;
  engine::Ref<Tamsel::Events::EventObject> OnPlayerWin;
  engine::Ref<Tamsel::Events::EventObject> OnAiWin;
  // Starts false, so a score change can end a round even before the first RoundStart.
  bool roundComplete = false;

  void onEnable() override;
  void onDisable() override;

  void ScoreChanged(const Objs& objs);
  void RoundStart(const Objs& objs);
  void RoundTimerEnded(const Objs& objs);

  static void reflect(engine::TypeRegistry& r);

 private:
  // Both callers set roundComplete before calling this, as it does not check the flag itself.
  void raiseRoundComplete();
};
