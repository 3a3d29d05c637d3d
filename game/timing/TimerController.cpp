/*
 * Runs a scene countdown by ticking a Timer each frame and publishing the remaining seconds in
 * currTimerCount. Start, Reset and creation go through Init, which reloads the duration from
 * timerCount, so a changed duration takes effect at the next of these. Tick is the shared step:
 * the base onUpdate stops at zero, and AdvanceTimerController adds an early warning before the
 * same test.
 */
#include "game/timing/TimerController.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace Tamsel::Collections {

void TimerController::onCreate() {
  DoStart.Register(this, "StartTimer");
  DoStop.Register(this, "StopTimer");
  DoResume.Register(this, "Resume");
  DoPause.Register(this, "Pause");
  DoReset.Register(this, "Reset");
  // Done even when the component stays disabled, so GetSeconds already shows the full duration
  // before a start.
  Init();
  if (!onStart) setEnabled(false);
}

void TimerController::onDestroy() {
  DoStart.Unregister();
  DoStop.Unregister();
  DoResume.Unregister();
  DoPause.Unregister();
  DoReset.Unregister();
}

void TimerController::StartTimer(const Objs& args) {
  // Stored before Start, which reads it through Init. The new duration stays in timerCount for
  // later starts and resets too.
  if (auto seconds = args.get<float>(0)) timerCount.setValue(*seconds);
  Start();
}

void TimerController::Init() {
  if (!timer) {
    timer.emplace(timerCount.value());
  } else {
    timer->Init(timerCount.value());
  }
}

void TimerController::Start() {
  // Must come before timer->Start, which counts from the duration Init has just loaded.
  Init();
  currTimerCount.setValue(timerCount.value());
  timer->Start();
  setEnabled(true);
  raise(OnStart);
}

void TimerController::Stop() {
  // With doRepeat the component keeps ticking below zero, so onUpdate calls this on every further
  // tick until a new Start reloads the duration.
  if (!doRepeat) {
    setEnabled(false);
    // Cleared before the event, so listeners read 0 and not the slightly negative last result.
    currTimerCount.setValue(0);
  }
  raise(OnStop);
}

void TimerController::Pause() {
  setEnabled(false);
  raise(OnPause);
}

void TimerController::Resume() {
  setEnabled(true);
  raise(OnResume);
}

void TimerController::Reset() {
  setEnabled(false);
  Init();
  currTimerCount.setValue(timerCount.value());
  raise(OnReset);
}

float TimerController::Tick() {
  const engine::Time& t = engine::time();
  // The timer is a public optional, normally filled in onCreate; this keeps the update below from
  // using an empty one.
  if (!timer) Init();
  const float remaining = timer->Update(unscaleDeltaTime ? t.unscaledDeltaTime : t.deltaTime);
  currTimerCount.setValue(remaining);
  return remaining;
}

// The end test reads the tick's result rather than the output option, so an output left without
// an asset cannot end every run on its first frame.
void TimerController::onUpdate() {
  if (Tick() <= 0) Stop();
}

void TimerController::raise(Events::EventAction& event) {
  // Passing the controller lets one listener serve several timers and tell them apart.
  if (!event.empty()) event.raise(Objs{engine::Value(this)});
}

void AdvanceTimerController::Start() {
  // Set before the base Start, because that already raises OnStart.
  doOnce = true;
  TimerController::Start();
}

void AdvanceTimerController::onUpdate() {
  // Calls Tick and not the base onUpdate, so time advances once and both tests use the same
  // result. A last tick at -0.01 raises OnSecondEnd first and then stops the run.
  const float remaining = Tick();
  if (doOnce && remaining <= secondCallbackAt) raise(OnSecondEnd);
  if (remaining <= 0) Stop();
}

// Resume, Pause and Reset are overloaded, so the casts pick the version taking a list for the
// handlers and the one without parameters for the operations.
void TimerController::reflect(engine::TypeRegistry& r) {
  using Self = TimerController;
  r.type<Self, engine::Component>("Tamsel.Collections.TimerController")
      .field<&Self::onStart>("onStart")
      .field<&Self::timerCount>("timerCount")
      .field<&Self::doRepeat>("doRepeat")
      .field<&Self::unscaleDeltaTime>("unscaleDeltaTime")
      .field<&Self::currTimerCount>("currTimerCount")
      .field<&Self::DoStart>("DoStart")
      .field<&Self::DoStop>("DoStop")
      .field<&Self::DoResume>("DoResume")
      .field<&Self::DoPause>("DoPause")
      .field<&Self::DoReset>("DoReset")
      .property<&Self::GetSeconds>("GetSeconds")
      .property<&Self::GetMilliseconds>("GetMilliseconds")
      .event<&Self::OnStart>("OnStart")
      .event<&Self::OnStop>("OnStop")
      .event<&Self::OnResume>("OnResume")
      .event<&Self::OnPause>("OnPause")
      .event<&Self::OnReset>("OnReset")
      .handler<&Self::StartTimer>("StartTimer")
      .handler<&Self::StopTimer>("StopTimer")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::Resume)>("Resume")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::Pause)>("Pause")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::Reset)>("Reset")
      .operation<static_cast<void (Self::*)()>(&Self::Start)>("Start")
      .operation<&Self::Stop>("Stop")
      .operation<static_cast<void (Self::*)()>(&Self::Resume)>("Resume")
      .operation<static_cast<void (Self::*)()>(&Self::Pause)>("Pause")
      .operation<static_cast<void (Self::*)()>(&Self::Reset)>("Reset");
}

void AdvanceTimerController::reflect(engine::TypeRegistry& r) {
  using Self = AdvanceTimerController;
  r.type<Self, TimerController>("Tamsel.Collections.AdvanceTimerController")
      .field<&Self::secondCallbackAt>("secondCallbackAt")
      .field<&Self::doOnce>("doOnce")
      .event<&Self::OnSecondEnd>("OnSecondEnd");
}

}  // namespace Tamsel::Collections
