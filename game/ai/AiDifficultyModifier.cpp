/*
 * Narrows a scripted outcome from game to round to the values written during play. LevelLoad turns
 * the game number into an outcome and fills currentRoundOutcomeList; RoundLoad reads the round's
 * entry, draws a combo and a duration and starts the writer; RoundStart starts the clock. Writer
 * and clock share timer and isRoundComplete with the handlers. LevelLoad has to come before the
 * game's first RoundLoad, or the rounds follow whatever pattern was there before, at first all
 * zeros, which stands for losing.
 */
#include "game/ai/AiDifficultyModifier.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/ai/DifficultyWriter.h"

#include <spdlog/spdlog.h>

namespace {

// Returns a pointer into the list, or null when it is empty, so callers can keep their earlier
// value. The pointer holds only while the list is unchanged; callers copy from it straight away.
template <class T>
const T* drawEntry(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<std::size_t>(
      engine::runtime().random().range(0, static_cast<int>(list.size())))];
}

}  // namespace

void AiDifficultyModifier::onEnable() {
  OnLevelLoad.Register(this, "LevelLoad");
  OnRoundLoad.Register(this, "RoundLoad");
  OnRoundStart.Register(this, "RoundStart");
  OnRoundComplete.Register(this, "RoundComplete");
}

void AiDifficultyModifier::onDisable() {
  OnLevelLoad.Unregister();
  OnRoundLoad.Unregister();
  OnRoundStart.Unregister();
  OnRoundComplete.Unregister();
  stopRoutine(parameterRoutine_);
  stopRoutine(timerRoutine_);
  parameterRoutine_ = timerRoutine_ = 0;
}

void AiDifficultyModifier::LevelLoad(const Objs& objs) {
  const auto game = objs.get<std::int32_t>(1);
  if (!game) {
    spdlog::warn("AiDifficultyModifier: LevelLoad without a game number; nothing chosen");
    return;
  }
  gameCount = *game - 1;
  if (finalGameOutcomeList.empty()) {
    spdlog::warn("AiDifficultyModifier: finalGameOutcomeList is empty; the game outcome stays");
  } else {
    // Games past the list wrap round; a game number below 1 wraps backwards instead of reading
    // before the list.
    const auto length = static_cast<std::int32_t>(finalGameOutcomeList.size());
    // With the default 30 entries, game 10 gives index 9, a 0, so the player is meant to lose.
    // Game 31 gives 30, which wraps to 0, and game 0 gives -1, which becomes (-1 + 30) % 30 = 29.
    std::int32_t i = gameCount;
    if (i >= length || i < 0) i = ((i % length) + length) % length;
    currentGameOutcome = finalGameOutcomeList[static_cast<std::size_t>(i)];
  }
  // Zeros go in first, so an outcome other than 0 or 1, an empty pattern list or a row shorter
  // than three leaves the uncovered rounds at 0. A lost game that draws {0, 1, 0} still has round
  // 2 meant for the player.
  currentRoundOutcomeList.assign(kRounds, 0);
  const std::vector<std::int32_t>* row = nullptr;
  if (currentGameOutcome == 1) {
    row = drawEntry(winningRoundOutcomeList);
  } else if (currentGameOutcome == 0) {
    row = drawEntry(losingRoundOutcomeList);
  }
  if (row) {
    for (std::size_t k = 0; k < kRounds && k < row->size(); ++k)
      currentRoundOutcomeList[k] = (*row)[k];
  }
}

void AiDifficultyModifier::RoundLoad(const Objs& objs) {
  // Cleared before the round number is checked, because both routines return at once while this
  // reads true, including the clock RoundStart launches for a round without a pattern entry.
  isRoundComplete = false;
  timer = 0;
  const auto round = objs.get<std::int32_t>(1);
  if (!round || *round < 1 || static_cast<std::size_t>(*round) > currentRoundOutcomeList.size()) {
    // No entry in the round pattern: the round gets no parameters of its own and the values
    // written last stay.
    spdlog::warn("AiDifficultyModifier: round {} has no entry in the round pattern",
                 round ? std::to_string(*round) : std::string("(none)"));
    if (round) roundCount = *round - 1;
    return;
  }
  roundCount = *round - 1;
  currrentRoundOutcome = currentRoundOutcomeList[static_cast<std::size_t>(roundCount)];
  loadRoundParameters();
  stopRoutine(parameterRoutine_);  // one writer per round, also when loads come close together
  parameterRoutine_ =
      startRoutine(WriteEvery(kPeriod, isRoundComplete, [this] { writeParameters(); }));
}

void AiDifficultyModifier::RoundStart(const Objs&) {
  stopRoutine(timerRoutine_);  // one clock per round, or the round would age twice as fast
  timerRoutine_ = startRoutine(RunRoundClock(timer, isRoundComplete));
}

void AiDifficultyModifier::RoundComplete(const Objs&) {
  // Only raises the flag: the clock sees it on its next frame, the writer after up to 0.25 s. A
  // RoundLoad that starts a new writer stops the old one first, since clearing the flag would let
  // it run on.
  isRoundComplete = true;
}

void AiDifficultyModifier::loadRoundParameters() {
  // A round meant for the player gets the slower, looser end values: position error 0.4 instead of
  // 0.2, launch delay factor 1.5 instead of 0.3, clearing every 20 s instead of every 0.2 s. An
  // outcome other than 0 or 1 keeps the previous combo and end values; an empty combo list keeps
  // only the combo.
  if (currrentRoundOutcome == 1) {
    if (const auto* combo = drawEntry(winningCombos)) selectedCombo = *combo;
    finalShootPuckDelay = 0.1f;
    finalAccuracy = 0.4f;
    finalAngleAccuracy = 0.3f;
    finalLerpSpeedMultiplier = 1;
    finalMovePuckToLaunchPosDelayMultiplier = 1.5f;
    finalMovePuckOutOfLaunchZoneDelay = 20;
  } else if (currrentRoundOutcome == 0) {
    if (const auto* combo = drawEntry(losingCombos)) selectedCombo = *combo;
    finalShootPuckDelay = 0.025f;
    finalAccuracy = 0.2f;
    finalAngleAccuracy = 0.1f;
    finalLerpSpeedMultiplier = 1.4f;
    finalMovePuckToLaunchPosDelayMultiplier = 0.3f;
    finalMovePuckOutOfLaunchZoneDelay = 0.2f;
  }
  // Drawn whatever the outcome. With an empty list the earlier duration stays; if that is the
  // initial 0, the timer test in writeParameters holds from the first write and the end values
  // apply at once.
  if (const auto* duration = drawEntry(sessionDurationList)) currentSessionDuration = *duration;
}

void AiDifficultyModifier::writeParameters() {
  // Comes before currentVariation is read below, and runs on every write, also past the duration.
  // The cast drops the fraction, so a timer of 12.75 is passed as 12, while the duration test uses
  // the full value.
  if (selectedCombo)
    selectedCombo->GetCurrentDifficulty(static_cast<std::int32_t>(timer), currentSessionDuration);
  const AiTuningTargets targets{aiShotAccuracy,        aiAngleAccuracy,
                                aiLerpSpeedMultiplier, aiMovePuckToLaunchZoneDelayMultiplier,
                                aiShootPuckDelay,      aiMovePuckOutOfLaunchZoneDelay};
  if (timer >= static_cast<float>(currentSessionDuration)) {
    targets.write({.positionAccuracy = finalAccuracy,
                   .angleAccuracy = finalAngleAccuracy,
                   .lerpSpeedMultiplier = finalLerpSpeedMultiplier,
                   .movePuckToLaunchPosDelayMultiplier = finalMovePuckToLaunchPosDelayMultiplier,
                   .movePuckOutOfLaunchZoneDelay = finalMovePuckOutOfLaunchZoneDelay,
                   .shootPuckDelay = finalShootPuckDelay});
    return;
  }
  // Without a combo or a variation in force there is nothing to read: the values stay.
  const SOE_DifficultyVariation* v =
      selectedCombo ? selectedCombo->currentVariation.get() : nullptr;
  if (!v || !gameScore) return;
  // The score is read afresh at each write, so a round can move between the Winning and Losing
  // sets as pucks cross.
  targets.write(v->valuesAt(gameScore->aiScore));
}

void AiDifficultyModifier::reflect(engine::TypeRegistry& r) {
  using Self = AiDifficultyModifier;
  // The two round pattern lists are not listed here, so the rows in the class definition are the
  // ones in force. Handler names must match the strings onEnable passes to Register.
  r.type<Self, engine::Component>("AiDifficultyModifier")
      .field<&Self::OnLevelLoad>("OnLevelLoad")
      .field<&Self::OnRoundLoad>("OnRoundLoad")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::OnRoundComplete>("OnRoundComplete")
      .field<&Self::gameScore>("gameScore")
      .field<&Self::aiShotAccuracy>("aiShotAccuracy")
      .field<&Self::aiAngleAccuracy>("aiAngleAccuracy")
      .field<&Self::aiLerpSpeedMultiplier>("aiLerpSpeedMultiplier")
      .field<&Self::aiMovePuckToLaunchZoneDelayMultiplier>("aiMovePuckToLaunchZoneDelayMultiplier")
      .field<&Self::aiMovePuckOutOfLaunchZoneDelay>("aiMovePuckOutOfLaunchZoneDelay")
      .field<&Self::aiShootPuckDelay>("aiShootPuckDelay")
      .field<&Self::winningCombos>("winningCombos")
      .field<&Self::losingCombos>("losingCombos")
      .field<&Self::selectedCombo>("selectedCombo")
      .field<&Self::finalGameOutcomeList>("finalGameOutcomeList")
      .field<&Self::sessionDurationList>("sessionDurationList")
      .field<&Self::finalAccuracy>("finalAccuracy")
      .field<&Self::finalAngleAccuracy>("finalAngleAccuracy")
      .field<&Self::finalLerpSpeedMultiplier>("finalLerpSpeedMultiplier")
      .field<&Self::finalMovePuckToLaunchPosDelayMultiplier>(
          "finalMovePuckToLaunchPosDelayMultiplier")
      .field<&Self::finalMovePuckOutOfLaunchZoneDelay>("finalMovePuckOutOfLaunchZoneDelay")
      .field<&Self::finalShootPuckDelay>("finalShootPuckDelay")
      .field<&Self::currentGameOutcome>("currentGameOutcome")
      .field<&Self::currrentRoundOutcome>("currrentRoundOutcome")
      .field<&Self::currentSessionDuration>("currentSessionDuration")
      .field<&Self::currentRoundOutcomeList>("currentRoundOutcomeList")
      .field<&Self::isRoundComplete>("isRoundComplete")
      .field<&Self::timer>("timer")
      .field<&Self::gameCount>("gameCount")
      .field<&Self::roundCount>("roundCount")
      .handler<&Self::LevelLoad>("LevelLoad")
      .handler<&Self::RoundLoad>("RoundLoad")
      .handler<&Self::RoundStart>("RoundStart")
      .handler<&Self::RoundComplete>("RoundComplete");
}
