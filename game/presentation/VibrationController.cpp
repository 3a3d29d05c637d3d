/*
 * Turns game events into device vibration, gated by doVibrate. A round's start opens the gate
 * after a delay and its completion closes it, while releases and crossings vibrate only when it is
 * open.
 */
#include "game/presentation/VibrationController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Vibration.h"

void VibrationController::onCreate() {
  // The subscriptions last from creation to destruction, so they don't depend on the component
  // being enabled. Each name must match a handler in reflect.
  OnSlingRelease.Register(this, "SlingRelease");
  OnBorderCross.Register(this, "BorderCross");
  OnRoundStart.Register(this, "RoundStart");
  OnRoundComplete.Register(this, "RoundComplete");
}

void VibrationController::onDestroy() {
  OnSlingRelease.Unregister();
  OnBorderCross.Unregister();
  OnRoundStart.Unregister();
  OnRoundComplete.Unregister();
}

void VibrationController::SlingRelease(const Objs&) {
  if (doVibrate) engine::Vibration::current().vibrate(kReleaseMilliseconds);
}

void VibrationController::BorderCross(const Objs&) {
  if (doVibrate) engine::Vibration::current().vibrate({0, kCrossingMilliseconds}, -1);
}

void VibrationController::RoundStart(const Objs&) {
  // The wait runs as a routine, so the event handler returns at once.
  startRoutine(settle());
}

engine::Routine VibrationController::settle() {
  // With the gate closed at round start, a release 0.3 seconds in is silent and one at 0.6 seconds
  // vibrates.
  co_await engine::WaitSeconds{kSettleSeconds};
  doVibrate = true;
}

void VibrationController::RoundComplete(const Objs&) {
  doVibrate = false;
}

void VibrationController::reflect(engine::TypeRegistry& r) {
  using Self = VibrationController;
  r.type<Self, engine::Component>("VibrationController")
      .field<&Self::OnSlingRelease>("OnSlingRelease")
      .field<&Self::OnBorderCross>("OnBorderCross")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::OnRoundComplete>("OnRoundComplete")
      .field<&Self::doVibrate>("doVibrate")
      .handler<&Self::SlingRelease>("SlingRelease")
      .handler<&Self::BorderCross>("BorderCross")
      .handler<&Self::RoundStart>("RoundStart")
      .handler<&Self::RoundComplete>("RoundComplete");
}
