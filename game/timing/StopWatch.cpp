/*
 * Counts elapsed time upward in three layers: StopWatch does the arithmetic, StopWatchObject keeps
 * one in a data asset, and StopWatchController drives that asset from the scene. While the
 * controller is enabled, its onUpdate ticks the asset and copies the result into its own count.
 * Starting, pausing and stopping therefore come down to enabling or disabling the controller.
 * Without an asset the controller still raises its own events, but its count stays 0.
 */
#include "game/timing/StopWatch.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace Tamsel::Collections {

namespace {
void raiseEmpty(Events::EventAction& event) {
  if (!event.empty()) event.raise(Objs{});
}
}  // namespace

void StopWatch::Reset() {
  second_ = 0;
  millisecond_ = 0;
  time_ = 0;
}

float StopWatch::Update(float deltaTime) {
  millisecond_ += deltaTime;
  if (millisecond_ >= 1.f) {
    second_ += 1;
    // Keeps the fraction that passed the second, so ordinary frames lose no time: 3 s and 0.9 plus
    // a step of 0.2 gives second 4, fraction 0.1 and a time of 4.1.
    millisecond_ -= static_cast<float>(truncateToInt(millisecond_));
  }
  time_ = static_cast<float>(second_) + millisecond_;
  return time_;
}

// --- StopWatchObject

void StopWatchObject::Init() {
  ResetTimer();
  raiseEmpty(OnStart);
}

void StopWatchObject::ResetTimer() {
  if (!timer_) timer_.emplace();
  timer_->Reset();
  // The cached count is otherwise rewritten only by Update, so it must be cleared together with
  // the stopwatch or readers would see the old time until the next tick.
  currTimerCount_ = 0;
}

void StopWatchObject::Start() {
  raiseEmpty(OnStart);
}

void StopWatchObject::Stop() {
  raiseEmpty(OnStop);
}

float StopWatchObject::Update() {
  return Update(engine::time().deltaTime);
}

float StopWatchObject::Update(float deltaTime) {
  // A tick before any Init starts from zero here. Each call adds a whole step, so the asset should
  // be ticked once per frame.
  if (!timer_) timer_.emplace();
  currTimerCount_ = timer_->Update(deltaTime);
  return currTimerCount_;
}

void StopWatchObject::reflect(engine::TypeRegistry& r) {
  using Self = StopWatchObject;
  r.type<Self, engine::DataAsset>("Tamsel.Collections.StopWatchObject")
      .property<&Self::currTimerCount>("currTimerCount")
      .event<&Self::OnStart>("OnStart")
      .event<&Self::OnStop>("OnStop")
      .operation<&Self::Init>("Init")
      .operation<&Self::ResetTimer>("ResetTimer")
      .operation<&Self::Start>("Start")
      .operation<&Self::Stop>("Stop");
}

// --- StopWatchController

void StopWatchController::onCreate() {
  DoStart.Register(this, "StartTimer");
  DoStop.Register(this, "StopTimer");
  // Disabling at creation holds back the Start that the first enable would run.
  if (!onStart) setEnabled(false);
}

void StopWatchController::onDestroy() {
  DoStart.Unregister();
  DoStop.Unregister();
}

void StopWatchController::Init() {
  if (StopWatchObject* asset = timer.get()) asset->Init();
}

void StopWatchController::Start() {
  Init();
  currTimerCount_ = 0;
  setEnabled(true);
  if (StopWatchObject* asset = timer.get()) asset->Start();
  raiseEmpty(OnStart);
}

void StopWatchController::onUpdate() {
  if (StopWatchObject* asset = timer.get()) currTimerCount_ = asset->Update();
}

void StopWatchController::Stop() {
  setEnabled(false);
  // Clears only the controller's copy. The asset keeps its measurement, so after stopping at 12.4
  // s currTimerCount is 0 while GetSeconds still returns 12.
  currTimerCount_ = 0;
  if (StopWatchObject* asset = timer.get()) asset->Stop();
  raiseEmpty(OnStop);
}

void StopWatchController::Pause() {
  setEnabled(false);
  raiseEmpty(OnPause);
}

void StopWatchController::Resume() {
  setEnabled(true);
  raiseEmpty(OnResume);
}

void StopWatchController::Reset() {
  setEnabled(false);
  if (StopWatchObject* asset = timer.get()) {
    asset->Init();
    asset->ResetTimer();
  }
  // The component is now disabled with everything at zero, so a later Resume counts from 0.
  currTimerCount_ = 0;
  raiseEmpty(OnReset);
}

std::int32_t StopWatchController::GetSeconds() const {
  const StopWatchObject* asset = timer.get();
  // Reads 0 both without an asset and for an asset whose stopwatch has not been created yet.
  return asset && asset->timer() ? asset->timer()->second() : 0;
}

float StopWatchController::GetMilliseconds() const {
  const StopWatchObject* asset = timer.get();
  return asset && asset->timer() ? asset->timer()->millisecond() : 0.f;
}

void StopWatchController::reflect(engine::TypeRegistry& r) {
  using Self = StopWatchController;
  r.type<Self, engine::Component>("Tamsel.Collections.StopWatchController")
      .field<&Self::onStart>("onStart")
      .field<&Self::timer>("timer")
      .field<&Self::DoStart>("DoStart")
      .field<&Self::DoStop>("DoStop")
      .property<&Self::currTimerCount>("currTimerCount")
      .property<&Self::GetSeconds>("GetSeconds")
      .property<&Self::GetMilliseconds>("GetMilliseconds")
      .event<&Self::OnStart>("OnStart")
      .event<&Self::OnStop>("OnStop")
      .event<&Self::OnResume>("OnResume")
      .event<&Self::OnPause>("OnPause")
      .event<&Self::OnReset>("OnReset")
      .handler<&Self::StartTimer>("StartTimer")
      .handler<&Self::StopTimer>("StopTimer")
      .operation<static_cast<void (Self::*)()>(&Self::Start)>("Start")
      .operation<&Self::Stop>("Stop")
      .operation<&Self::Pause>("Pause")
      .operation<&Self::Resume>("Resume")
      .operation<&Self::Reset>("Reset");
}

}  // namespace Tamsel::Collections
