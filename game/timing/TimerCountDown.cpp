/*
 * Counts down from timerCount with its own Timer and reports the start, each frame and the end
 * through events. StartTimer loads and enables; onUpdate ticks until the result is negative.
 * Pausing only disables the component, so the timer keeps its place.
 */
#include "game/timing/TimerCountDown.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace Tamsel::Collections {

void TimerCountDown::StartTimer() {
  if (!timer) {
    timer.emplace(timerCount);
  } else {
    timer->Init(timerCount);
  }
  // Set before the event, whose list is built from this field: a 5 second run announces [5, 5].
  currTimerCount = timerCount;
  timer->Start(timerCount);
  raise(OnTimerStart);
  doOnce = true;
  setEnabled(true);
}

void TimerCountDown::StopTimer() {
  // Carries the time that was left, such as [2.3, 5] for a run stopped early.
  raise(OnTimerEnd);
  doOnce = false;
  setEnabled(false);
}

void TimerCountDown::onUpdate() {
  if (!timer) return;  // enabled without a start: nothing to count
  const float remaining = timer->Update(engine::time().deltaTime);
  currTimerCount = remaining;
  if (remaining < 0) {
    // Disabled before the event, so a listener that calls StartTimer to run again is not switched
    // off afterwards.
    setEnabled(false);
    raise(OnTimerEnd);
  } else {
    raise(OnTimerUpdate);
  }
}

void TimerCountDown::TimerEnd(const Objs& args) {
  OnTimerEnd.raise(args);
}

void TimerCountDown::raise(Events::EventAction& event) {
  if (!event.empty()) event.raise(Objs{currTimerCount, timerCount});
}

void TimerCountDown::reflect(engine::TypeRegistry& r) {
  using Self = TimerCountDown;
  r.type<Self, engine::Component>("Tamsel.Collections.TimerCountDown")
      .field<&Self::timerCount>("timerCount")
      .field<&Self::currTimerCount>("currTimerCount")
      .field<&Self::doOnce>("doOnce")
      .event<&Self::OnTimerStart>("OnTimerStart")
      .event<&Self::OnTimerUpdate>("OnTimerUpdate")
      .event<&Self::OnTimerEnd>("OnTimerEnd")
      .handler<&Self::TimerEnd>("TimerEnd")
      .operation<&Self::StartTimer>("StartTimer")
      .operation<&Self::StopTimer>("StopTimer")
      .operation<&Self::PauseTimer>("PauseTimer")
      .operation<&Self::ResumeTimer>("ResumeTimer");
}

}  // namespace Tamsel::Collections
