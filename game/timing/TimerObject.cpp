/*
 * Holds a countdown in a data asset, with handlers registered while the asset is enabled.
 * StartTimer loads timerCount and starts the Timer; after that the count moves only when a caller
 * invokes Update. Stopping merely raises an event, so whoever ticks the asset must cease doing so.
 */
#include "game/timing/TimerObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace Tamsel::Collections {

void TimerObject::onEnable() {
  DoStart.Register(this, "StartTimer");
  DoStop.Register(this, "StopTimer");
}

void TimerObject::onDisable() {
  DoStart.Unregister();
  DoStop.Unregister();
}

void TimerObject::Init() {
  if (!timer) {
    timer.emplace(timerCount);
  } else {
    // Reloading picks up a timerCount changed since the last run.
    timer->Init(timerCount);
  }
}

void TimerObject::StartTimer() {
  Init();
  currTimerCount_ = timerCount;
  // Counts from the duration stored by Init, so the order matters.
  timer->Start();
  if (!OnStart.empty()) OnStart.raise(Objs{});
}

void TimerObject::StopTimer() {
  if (!OnStop.empty()) OnStop.raise(Objs{});
}

float TimerObject::Update() {
  return Update(engine::time().deltaTime);
}

float TimerObject::Update(float deltaTime) {
  if (!timer) return currTimerCount_;
  // There is no end test: with 0.05 s left, a step of 0.1 returns about -0.05 and later ticks go
  // lower.
  currTimerCount_ = timer->Update(deltaTime);
  currTimerValue = currTimerCount_;
  return currTimerCount_;
}

void TimerObject::reflect(engine::TypeRegistry& r) {
  using Self = TimerObject;
  r.type<Self, engine::DataAsset>("Tamsel.Collections.TimerObject")
      .field<&Self::timerCount>("timerCount")
      .field<&Self::currTimerValue>("currTimerValue")
      .field<&Self::DoStart>("DoStart")
      .field<&Self::DoStop>("DoStop")
      .property<&Self::currTimerCount>("currTimerCount")
      .property<&Self::GetSeconds>("GetSeconds")
      .property<&Self::GetMilliseconds>("GetMilliseconds")
      .event<&Self::OnStart>("OnStart")
      .event<&Self::OnStop>("OnStop")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::StartTimer)>("StartTimer")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::StopTimer)>("StopTimer")
      .operation<static_cast<void (Self::*)()>(&Self::StartTimer)>("StartTimer")
      .operation<static_cast<void (Self::*)()>(&Self::StopTimer)>("StopTimer");
}

}  // namespace Tamsel::Collections
