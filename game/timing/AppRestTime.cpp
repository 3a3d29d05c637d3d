/*
 * Measures once, at creation, how long ago the saved end time was, and keeps that span for the
 * whole run. A request starts a delayed publication, which hands the seconds to the listeners. The
 * end event writes the current local time for the next run to read.
 */
#include "game/timing/AppRestTime.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

namespace Tamsel::Collections {

namespace {
engine::DateTime localNow() {
  return engine::DateTime::local(engine::runtime().clock().now());
}
}  // namespace

void AppRestTime::onCreate() {
  DoCalculateRestTime.Register(this, "CalculateRestTime");
  OnAppEnded.Register(this, "AppEnded");
  didLoad_ = Utility::SaveUtility::LoadFromBinaryFormatter(saveFile, savedDateTime_);
  // Computed even when nothing was loaded; didLoad_ keeps that meaningless span from being
  // published.
  restTimeSpan_ = localNow() - savedDateTime_;
}

void AppRestTime::onDestroy() {
  DoCalculateRestTime.Unregister();
  OnAppEnded.Unregister();
}

void AppRestTime::onDisable() {
  if (waiting_) stopRoutine(waiting_);
  waiting_ = 0;
}

void AppRestTime::CalculateRestTime(const Objs&) {
  // A new request restarts the countdown, so several requests within calculateTime seconds give
  // one publication.
  if (waiting_) stopRoutine(waiting_);
  waiting_ = startRoutine(PublishLater());
}

engine::Routine AppRestTime::PublishLater() {
  co_await engine::WaitSeconds{static_cast<float>(calculateTime)};
  // Cleared before publishing, so that a listener asking again does not stop the routine it is
  // being called from.
  waiting_ = 0;
  CalculateRestTime();
}

void AppRestTime::CalculateRestTime() {
  // An end saved at 10:00:00 and a creation at 10:05:00 give 300.0.
  restTime_ = didLoad_ ? restTimeSpan_.totalSeconds() : 0.0;
  if (OnCalculated) OnCalculated->Invoke(Objs{restTime_});
}

void AppRestTime::AppEnded(const Objs&) {
  Utility::SaveUtility::SaveAsBinaryFormatter(localNow(), saveFile);
}

void AppRestTime::reflect(engine::TypeRegistry& r) {
  using Self = AppRestTime;
  r.type<Self, engine::Component>("Tamsel.Collections.AppRestTime")
      .field<&Self::calculateTime>("calculateTime")
      .field<&Self::saveFile>("saveFile")
      .field<&Self::OnCalculated>("OnCalculated")
      .field<&Self::DoCalculateRestTime>("DoCalculateRestTime")
      .field<&Self::OnAppEnded>("OnAppEnded")
      .property<&Self::restTime>("restTime")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::CalculateRestTime)>(
          "CalculateRestTime")
      .handler<&Self::AppEnded>("AppEnded")
      .operation<static_cast<void (Self::*)()>(&Self::CalculateRestTime)>("CalculateRestTime");
}

}  // namespace Tamsel::Collections
