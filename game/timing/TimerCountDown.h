// A self-contained countdown component whose events carry [remaining seconds, timerCount], both
// as float values. It is placed disabled and counts only between StartTimer and its end or
// StopTimer.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventAction.h"
#include "game/timing/Timer.h"

#include <optional>

namespace Tamsel::Collections {

class TimerCountDown : public engine::Component {
 public:
  float timerCount = 5;
  std::optional<Timer> timer;  // none before the first StartTimer
  float currTimerCount = 0;
  bool doOnce = true;  // set by StartTimer, cleared by StopTimer
  Events::EventAction OnTimerStart, OnTimerUpdate, OnTimerEnd;

  void StartTimer();
  // Ends the run at once: raises OnTimerEnd and disables the component.
  void StopTimer();
  void PauseTimer() { setEnabled(false); }
  void ResumeTimer() { setEnabled(true); }

  // Ends when the remaining time falls strictly below zero: a frame landing exactly on 0 still
  // raises OnTimerUpdate.
  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  // Raises OnTimerEnd with the given list.
  void TimerEnd(const Objs& args);

 private:
  void raise(Events::EventAction& event);
};

}  // namespace Tamsel::Collections
