// Scene countdowns: a configured number of seconds counted down into a shared float value,
// driven by named-event handlers and announcing each change with a named event.
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"
#include "game/timing/Timer.h"

#include <optional>

namespace Tamsel::Collections {

namespace detail {
// Maps the engine's first-enable callback to TimerController::Start. It lives in a base of its
// own because the controller has a configured field named `onStart`, which hides the callback's
// name in the controller itself.
class FirstEnableRunsStart : public engine::Component {
 public:
  virtual void Start() = 0;
  void onStart() final { Start(); }
};
}  // namespace detail

class TimerController : public detail::FirstEnableRunsStart {
 public:
  bool onStart = true;  // false: disabled at creation, counts only once started
  FloatOption timerCount;
  bool doRepeat = false;  // reaching zero neither disables the component nor clears the output
  bool unscaleDeltaTime = false;
  FloatOption currTimerCount;  // output: remaining seconds, written every frame
  Events::RegisterEvent DoStart, DoStop, DoResume, DoPause, DoReset;
  std::optional<Timer> timer;  // created at creation
  // Each raised with [this controller].
  Events::EventAction OnStart, OnStop, OnResume, OnPause, OnReset;

  // Handlers. "StartTimer" takes args[0] as the duration when it is a float; otherwise the
  // configured duration stays.
  void StartTimer(const Objs& args);
  void StopTimer(const Objs&) { Stop(); }
  void Resume(const Objs&) { Resume(); }
  void Pause(const Objs&) { Pause(); }
  void Reset(const Objs&) { Reset(); }

  // Begins a run; also runs when the component is first enabled.
  void Start() override;
  void Stop();
  // Pause and Resume disable and enable the component; the counter keeps its place.
  void Pause();
  void Resume();
  // Disabled, with the full duration loaded and shown but not started.
  void Reset();
  void Init();
  std::int32_t GetSeconds() const { return timer ? timer->second() : 0; }
  float GetMilliseconds() const { return timer ? timer->millisecond() : 0.f; }

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  // One tick with the configured clock; writes and returns the remaining time.
  float Tick();
  void raise(Events::EventAction& event);
};

// A TimerController that also raises OnSecondEnd on every frame of a run once the remaining time
// is at or under `secondCallbackAt`.
class AdvanceTimerController : public TimerController {
 public:
  float secondCallbackAt = 1.f;
  Events::EventAction OnSecondEnd;  // [this controller]
  bool doOnce = true;               // set by Start; nothing clears it

  void Start() override;
  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Collections
