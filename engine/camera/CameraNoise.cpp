/*
 * Adds a smooth shake to an object's local rotation. onStart() records the rest pose;
 * onLateUpdate() then advances a phase and writes the rest pose turned by offset(), which samples
 * the noise at that phase.
 */
#include "engine/camera/CameraNoise.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>

namespace engine {

namespace {

// Smooth, non-repeating-looking wander in -1..1: two incommensurate sines per axis.
float wander(float phase, float seed) {
  constexpr float kTau = 6.2831853f;
  // The weights add up to 1, which keeps the sum within -1..1.
  return 0.6f * std::sin(kTau * (phase + seed)) +
         0.4f * std::sin(kTau * (2.71f * phase + 1.7f * seed));
}

}  // namespace

void NoiseProfile::reflect(TypeRegistry& r) {
  r.type<NoiseProfile, DataAsset>("engine.NoiseProfile")
      .field<&NoiseProfile::rotationAmplitude>("rotationAmplitude")
      .field<&NoiseProfile::frequency>("frequency");
}

Vec3 CameraNoise::offset() const {
  const NoiseProfile* p = profile.get();
  if (!p || amplitudeGain == 0) return {};
  const Vec3& a = p->rotationAmplitude;
  // Each axis has its own seed, so the three do not swing in step.
  return Vec3{a.x * wander(phase_, 0.13f), a.y * wander(phase_, 0.51f),
              a.z * wander(phase_, 0.87f)} *
         amplitudeGain;
}

void CameraNoise::onStart() {
  restRotation_ = transform().localRotation();
}

void CameraNoise::onLateUpdate() {
  // Adding up the phase step by step means a change of frequency alters the speed from here on
  // without making the shake jump.
  if (const NoiseProfile* p = profile.get())
    phase_ += time().deltaTime * p->frequency * frequencyGain;
  // Starting from the rest pose keeps offsets from piling up, and it overwrites local rotation set
  // elsewhere. Without a profile the object returns to rest.
  transform().setLocalRotation(restRotation_ * Quat::euler(offset()));
}

void CameraNoise::reflect(TypeRegistry& r) {
  r.type<CameraNoise, Component>("engine.CameraNoise")
      .field<&CameraNoise::profile>("profile")
      .field<&CameraNoise::amplitudeGain>("amplitudeGain")
      .field<&CameraNoise::frequencyGain>("frequencyGain");
}

}  // namespace engine
