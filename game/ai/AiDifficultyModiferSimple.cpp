/*
 * Drives the AI's tuning values through a round with two routines that share timer and
 * isRoundComplete. RoundLoad resets both and starts the periodic writer; RoundStart starts the
 * clock that ages the round. Each write goes out through AiTuningTargets, taken from the variation
 * by the current score or, late in the round, from the fixed final values. Completion and
 * disabling both end the routines through stopRoutines, and the variables keep what was written
 * last.
 */
#include "game/ai/AiDifficultyModiferSimple.h"

#include "engine/core/TypeBuilder.h"
#include "game/ai/DifficultyWriter.h"

void AiDifficultyModiferSimple::onEnable() {
  OnRoundLoad.Register(this, "RoundLoad");
  OnRoundStart.Register(this, "RoundStart");
  OnRoundComplete.Register(this, "RoundComplete");
}

void AiDifficultyModiferSimple::onDisable() {
  OnRoundLoad.Unregister();
  OnRoundStart.Unregister();
  OnRoundComplete.Unregister();
  stopRoutines();
}

void AiDifficultyModiferSimple::RoundLoad(const Objs&) {
  timer = 0;
  isRoundComplete = false;
  // Assigned at each load, so values given to these fields beforehand do not reach a round. The
  // clearing period of 20 and the firing wait of 2 are seconds, while 1.5 is a factor on the
  // player's own delay.
  finalPositionAccuracy = 0.2f;
  finalAngleAccuracy = 0.3f;
  finalLerpSpeedMultiplier = 1;
  finalMovePuckToLaunchPosDelayMultiplier = 1.5f;
  finalMovePuckOutOfLaunchZoneDelay = 20;
  finalShootPuckDelay = 2;
  // A second load without a completion restarts the writing rather than doubling it.
  stopRoutine(parameterRoutine_);
  // The flag goes in by reference and must already be false, since WriteEvery returns at once when
  // it reads true. The lambda uses this component, so onDisable has to stop the routine.
  parameterRoutine_ =
      startRoutine(WriteEvery(kPeriod, isRoundComplete, [this] { writeParameters(); }));
}

void AiDifficultyModiferSimple::RoundStart(const Objs&) {
  stopRoutine(timerRoutine_);  // one clock per round, or the round would age twice as fast
  timerRoutine_ = startRoutine(RunRoundClock(timer, isRoundComplete));
}

void AiDifficultyModiferSimple::RoundComplete(const Objs&) {
  isRoundComplete = true;
  stopRoutines();
}

void AiDifficultyModiferSimple::stopRoutines() {
  stopRoutine(parameterRoutine_);
  stopRoutine(timerRoutine_);
  // Back to the initial 0, so a later stop does not name a routine that has already ended.
  parameterRoutine_ = timerRoutine_ = 0;
}

void AiDifficultyModiferSimple::writeParameters() {
  // Filled by position with references of one type: shootPuckDelay comes before the out-of-zone
  // delay. Swapping two would still compile and send values to the wrong variable.
  const AiTuningTargets targets{aiPositionAccuracy,    aiAngleAccuracy,
                                aiLerpSpeedMultiplier, aiMovePuckToLaunchZoneDelayMultiplier,
                                aiShootPuckDelay,      aiMovePuckOutOfLaunchZoneDelay};
  // With the default of 45 the switch comes at the first write where timer is 45.0 or more; from
  // then on the score no longer matters.
  if (timer >= static_cast<float>(currentSessionDuration)) {
    targets.write({.positionAccuracy = finalPositionAccuracy,
                   .angleAccuracy = finalAngleAccuracy,
                   .lerpSpeedMultiplier = finalLerpSpeedMultiplier,
                   .movePuckToLaunchPosDelayMultiplier = finalMovePuckToLaunchPosDelayMultiplier,
                   .movePuckOutOfLaunchZoneDelay = finalMovePuckOutOfLaunchZoneDelay,
                   .shootPuckDelay = finalShootPuckDelay});
    return;
  }
  const SOE_DifficultyVariation* v = competitveVariation.get();
  if (!v || !gameScore) return;  // nothing to decide by: the values stay
  targets.write(v->valuesAt(gameScore->aiScore));
}

void AiDifficultyModiferSimple::reflect(engine::TypeRegistry& r) {
  using Self = AiDifficultyModiferSimple;
  r.type<Self, engine::Component>("AiDifficultyModiferSimple")
      .field<&Self::OnRoundLoad>("OnRoundLoad")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::OnRoundComplete>("OnRoundComplete")
      .field<&Self::competitveVariation>("competitveVariation")
      .field<&Self::gameScore>("gameScore")
      .field<&Self::aiPositionAccuracy>("aiPositionAccuracy")
      .field<&Self::aiAngleAccuracy>("aiAngleAccuracy")
      .field<&Self::aiLerpSpeedMultiplier>("aiLerpSpeedMultiplier")
      .field<&Self::aiMovePuckToLaunchZoneDelayMultiplier>("aiMovePuckToLaunchZoneDelayMultiplier")
      .field<&Self::aiMovePuckOutOfLaunchZoneDelay>("aiMovePuckOutOfLaunchZoneDelay")
      .field<&Self::aiShootPuckDelay>("aiShootPuckDelay")
      .field<&Self::finalPositionAccuracy>("finalPositionAccuracy")
      .field<&Self::finalAngleAccuracy>("finalAngleAccuracy")
      .field<&Self::finalLerpSpeedMultiplier>("finalLerpSpeedMultiplier")
      .field<&Self::finalMovePuckToLaunchPosDelayMultiplier>(
          "finalMovePuckToLaunchPosDelayMultiplier")
      .field<&Self::finalMovePuckOutOfLaunchZoneDelay>("finalMovePuckOutOfLaunchZoneDelay")
      .field<&Self::finalShootPuckDelay>("finalShootPuckDelay")
      .field<&Self::isRoundComplete>("isRoundComplete")
      .field<&Self::timer>("timer")
      .property<&Self::sessionDuration>("currentSessionDuration")  // class-wide, so not a field
      .handler<&Self::RoundLoad>("RoundLoad")
      .handler<&Self::RoundStart>("RoundStart")
      .handler<&Self::RoundComplete>("RoundComplete");
}
