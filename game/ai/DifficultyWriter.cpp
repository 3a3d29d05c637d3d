/*
 * Copies one set of difficulty values into the AI's variables and supplies the two loops that run
 * during a round. Both coroutines keep references to the caller's members, so the caller must stop
 * them before those members go away.
 */
#include "game/ai/DifficultyWriter.h"

#include "engine/core/Runtime.h"

namespace {
void set(AiTuningTargets::Target& variable, float value) {
  if (variable) variable->Value = value;
}
}  // namespace

void AiTuningTargets::write(const SOE_DifficultyVariation::Values& values) const {
  set(positionAccuracy, values.positionAccuracy);
  set(angleAccuracy, values.angleAccuracy);
  set(lerpSpeedMultiplier, values.lerpSpeedMultiplier);
  set(movePuckToLaunchZoneDelayMultiplier, values.movePuckToLaunchPosDelayMultiplier);
  set(shootPuckDelay, values.shootPuckDelay);
  set(movePuckOutOfLaunchZoneDelay, values.movePuckOutOfLaunchZoneDelay);
}

engine::Routine WriteEvery(float period, const bool& roundComplete, std::function<void()> write) {
  if (roundComplete) co_return;
  co_await engine::WaitSeconds{period};
  for (;;) {
    write();
    if (roundComplete) co_return;
    co_await engine::WaitSeconds{period};
  }
}

engine::Routine RunRoundClock(float& timer, const bool& roundComplete) {
  if (roundComplete) co_return;
  co_await engine::NextFrame{};
  for (;;) {
    // The flag is tested after the addition, so the frame that first sees the completion still
    // counts.
    timer += engine::time().deltaTime;
    if (roundComplete) co_return;
    co_await engine::NextFrame{};
  }
}
