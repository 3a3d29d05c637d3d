/*
 * Runs a shake as a routine that rewrites the local rotation each frame. Events and direct calls
 * meet in ShakeCamera, which sets the fade's base values and starts the routine unless one is
 * running. The public amount and duration are used up as the shake runs, so the configured pair is
 * copied at creation, and `shaken_` tells whether they need refilling.
 */
#include "game/presentation/CameraShake.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>

namespace Tamsel {

namespace {

// Draws points in the cube until one falls inside the sphere, which keeps them evenly spread;
// about half are accepted.
engine::Vec3 insideUnitSphere(engine::Random& random) {
  for (;;) {
    const engine::Vec3 p{random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f)};
    if (dot(p, p) <= 1) return p;
  }
}

// Normalised linear interpolation along the shorter arc.
engine::Quat towards(engine::Quat a, engine::Quat b, float t) {
  t = std::fmin(std::fmax(t, 0.f), 1.f);
  const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation, so flipping the sign picks the nearer of
  // the two.
  const float s = d < 0 ? -1.f : 1.f;
  return engine::Quat{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
                      a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t}
      .normalized();
}

}  // namespace

void CameraShake::onCreate() {
  configuredAmount_ = shakeAmount;
  configuredDuration_ = shakeDuration;
}

void CameraShake::onEnable() {
  DoShake.Register(this, "OnShakeCamera");
}

void CameraShake::onDisable() {
  DoShake.Unregister();
  StopShake();
}

void CameraShake::OnShakeCamera(const Objs& objs) {
  const auto amount = objs.get<float>(0);
  const auto duration = objs.get<float>(1);
  if (amount && duration) {
    ShakeCamera(*amount, *duration);
  } else {
    ShakeCamera();
  }
}

void CameraShake::ShakeCamera() {
  // Before the first shake the public fields are still unspent. During a shake the current
  // remainders are passed, so the fade goes on from the present amplitude.
  if (shaken_ && !shaking_) {
    ShakeCamera(configuredAmount_, configuredDuration_);
  } else {
    ShakeCamera(shakeAmount, shakeDuration);
  }
}

void CameraShake::ShakeCamera(float amount, float duration) {
  _amount = amount;
  _duration = duration;
  // A request during a shake changes only the fade's base, not the remaining duration: with 1
  // left, a request for (4, 2) makes the amplitude 4 * 1 / 2 = 2.
  if (shaking_) return;
  if (shaken_) {
    shakeAmount = amount;
    shakeDuration = duration;
  }
  StartShake();
}

void CameraShake::StartShake() {
  if (shaking_) stopRoutine(routine_);
  shaken_ = true;
  // Set before the routine starts, since the routine clears it at its end.
  shaking_ = true;
  routine_ = startRoutine(shake());
}

void CameraShake::StopShake() {
  if (!shaking_) return;
  stopRoutine(routine_);
  shaking_ = false;
  transform().setLocalRotation(IDENTITY);
}

engine::Routine CameraShake::shake() {
  engine::Runtime& rt = engine::runtime();
  while (shakeDuration > kRestDuration) {
    const engine::Vec3 e = insideUnitSphere(rt.random()) * shakeAmount;
    const float dt = rt.time().deltaTime;
    shakeAmount = _duration != 0 ? _amount * shakeDuration / _duration : 0;
    // The remainder shrinks by a fraction, so it is not seconds: from 1 it takes about 4.6 seconds
    // to reach 0.01.
    shakeDuration -= shakeDuration * dt;
    const engine::Quat tilt = engine::Quat::euler(e);
    engine::Transform& t = transform();
    t.setLocalRotation(smooth ? towards(t.localRotation(), tilt, dt * smoothAmount) : tilt);
    co_await engine::NextFrame{};
  }
  transform().setLocalRotation(IDENTITY);
  shaking_ = false;
}

// ShakeCamera is overloaded; the cast selects the form without arguments.
void CameraShake::reflect(engine::TypeRegistry& r) {
  using Self = CameraShake;
  using Configured = void (Self::*)();
  r.type<Self, engine::Component>("Tamsel.CameraShake")
      .field<&Self::shakeAmount>("shakeAmount")
      .field<&Self::shakeDuration>("shakeDuration")
      .field<&Self::smooth>("smooth")
      .field<&Self::smoothAmount>("smoothAmount")
      .field<&Self::DoShake>("DoShake")
      .handler<&Self::OnShakeCamera>("OnShakeCamera")
      .operation<static_cast<Configured>(&Self::ShakeCamera)>("ShakeCamera")
      .operation<&Self::StartShake>("StartShake")
      .operation<&Self::StopShake>("StopShake");
}

}  // namespace Tamsel
