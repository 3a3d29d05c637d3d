/*
 * Runs a puck's glow and its collision sparks, which work apart from each other. The glow is an
 * endless routine, started once, that smooths a factor towards the body's speed and writes the
 * scaled emission to the material. The sparks depend on doVibrate, which the round events switch
 * and the collision callback reads.
 */
#include "game/presentation/PuckVisualEffects.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/SmoothDamp.h"
#include "game/presentation/Emission.h"

#include <algorithm>

void PuckVisualEffects::onCreate() {
  OnRoundStart.Register(this, "RoundStart");
  OnRoundComplete.Register(this, "RoundComplete");
}

void PuckVisualEffects::onDestroy() {
  OnRoundStart.Unregister();
  OnRoundComplete.Unregister();
}

void PuckVisualEffects::onStart() {
  // Read before the loop first writes to the material, so each step scales the original colour and
  // the brightness does not build up.
  if (engine::MeshRenderer* r = puckRenderer.get())
    puckEmissionColor = r->material()->GetColor(Emission::kProperty);
  startRoutine(glowLoop());
}

engine::Routine PuckVisualEffects::glowLoop() {
  glow_ = 0;
  for (;;) {
    co_await engine::WaitSeconds{kGlowPeriod};
    // The smoothing aims at speed + 1: a puck at rest, or one without a body, settles at 1, its
    // own emission, a speed of 0.5 aims at 1.5, and from a speed of 1 the cap of 2 is the limit.
    const float speed = rigidBody ? rigidBody->velocity().length() : 0;
    glow_ = std::min(
        engine::smoothDamp(glow_, speed + 1, yVelocity, smoothTime, engine::time().deltaTime),
        kMaxGlow);
    if (engine::MeshRenderer* r = puckRenderer.get())
      r->material()->SetColor(Emission::kProperty, Emission::scaled(puckEmissionColor, glow_));
  }
}

void PuckVisualEffects::RoundStart(const Objs&) {
  startRoutine(settle());
}

engine::Routine PuckVisualEffects::settle() {
  // doVibrate keeps its earlier value during this wait; it is false after a completed round, so
  // contacts in the first half second make no sparks.
  co_await engine::WaitSeconds{kSettleSeconds};
  doVibrate = true;
}

void PuckVisualEffects::RoundComplete(const Objs&) {
  doVibrate = false;
}

void PuckVisualEffects::onCollisionEnter(const engine::Collision&) {
  if (doVibrate && particleSys) particleSys->Play();
}

void PuckVisualEffects::reflect(engine::TypeRegistry& r) {
  using Self = PuckVisualEffects;
  r.type<Self, engine::Component>("PuckVisualEffects")
      .field<&Self::OnRoundStart>("OnRoundStart")
      .field<&Self::OnRoundComplete>("OnRoundComplete")
      .field<&Self::rigidBody>("rigidBody")
      .field<&Self::particleSys>("particleSys")
      .field<&Self::puckRenderer>("puckRenderer")
      .field<&Self::puckEmissionColor>("puckEmissionColor")
      .field<&Self::smoothTime>("smoothTime")
      .field<&Self::yVelocity>("yVelocity")
      .field<&Self::doVibrate>("doVibrate")
      .handler<&Self::RoundStart>("RoundStart")
      .handler<&Self::RoundComplete>("RoundComplete");
}
