/*
 * Shakes the camera by driving the two gains of its noise channel. The event handlers only set
 * target gains and progress; onUpdate writes the noise, rising to the targets while `doShakeSmall`
 * is set and falling back to zero afterwards. `t` measures the rise and `u` the return.
 */
#include "game/presentation/CameraShakeController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace {
float lerp(float a, float b, float t) {
  // The progress values can step past 1, so the clamp keeps the gains from overshooting.
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}
}  // namespace

void CameraShakeController::onEnable() {
  // The strings are the handler names that reflect registers, so they must change together.
  DoShakeSmall.Register(this, "OnShakeSmall");
  DoShakeBig.Register(this, "OnShakeBig");
}

void CameraShakeController::onDisable() {
  DoShakeSmall.Unregister();
  DoShakeBig.Unregister();
}

void CameraShakeController::onStart() {
  // The rig: a camera below this object, else the main camera; its noise channel is added
  // when the camera has none.
  engine::Camera* camera = sceneObject().getComponentInChildren<engine::Camera>();
  if (!camera) camera = engine::Camera::main();
  virtualCamera = camera;
  if (camera) {
    engine::CameraNoise* noise = camera->sceneObject().getComponent<engine::CameraNoise>();
    virtualCameraNoise = noise ? noise : &camera->sceneObject().addComponent<engine::CameraNoise>();
  }
  if (engine::CameraNoise* noise = virtualCameraNoise.get()) {
    noise->profile = noiseSettingsShake;
    // Zero gains keep the camera still until a shake is requested.
    noise->amplitudeGain = 0;
    noise->frequencyGain = 0;
  }
  // Remembered because requests overwrite the public gains.
  startAmplitude = amplitudeGain;
  startFrequency = frequencyGain;
}

void CameraShakeController::OnShakeSmall(const Objs&) {
  // A request during the rise is ignored. One during the return is taken, and starts from the
  // gains the noise has at that moment, so the picture does not jump.
  if (doShakeSmall) return;
  amplitudeGain = startAmplitude;
  frequencyGain = startFrequency;
  doShakeSmall = true;
  if (const engine::CameraNoise* noise = virtualCameraNoise.get()) {
    currentAmplitude = noise->amplitudeGain;
    currentFrequency = noise->frequencyGain;
  }
  t = 0;
  u = 0;
}

void CameraShakeController::OnShakeBig(const Objs&) {
  // Scales the remembered start values rather than the current gains, so repeated requests do not
  // compound.
  amplitudeGain = startAmplitude * amiplitudeMulitplier;
  frequencyGain = startFrequency * frequencyMultiplier;
}

void CameraShakeController::onUpdate() {
  engine::CameraNoise* noise = virtualCameraNoise.get();
  if (!noise) return;
  const float dt = engine::time().deltaTime;
  if (doShakeSmall) {
    // The rise lasts 1 / `startSpeed` seconds: a speed of 4 takes a quarter of a second. The flag
    // falls on the frame after `t` reaches 1, which still writes the full gains; the return begins
    // on the next one.
    if (t < 1) {
      t += dt * startSpeed;
    } else {
      doShakeSmall = false;
    }
    noise->amplitudeGain = lerp(currentAmplitude, amplitudeGain, t);
    noise->frequencyGain = lerp(currentFrequency, frequencyGain, t);
  } else {
    // Once `u` has reached 1 it stops growing, and the lines below go on writing zero gains.
    if (u < 1) u += dt * returnSpeed;
    noise->amplitudeGain = lerp(amplitudeGain, 0, u);
    noise->frequencyGain = lerp(frequencyGain, 0, u);
  }
}

void CameraShakeController::reflect(engine::TypeRegistry& r) {
  using Self = CameraShakeController;
  r.type<Self, engine::Component>("CameraShakeController")
      .field<&Self::DoShakeSmall>("DoShakeSmall")
      .field<&Self::DoShakeBig>("DoShakeBig")
      .field<&Self::noiseSettingsShake>("noiseSettingsShake")
      .field<&Self::noiseSettingsNormal>("noiseSettingsNormal")
      .field<&Self::amplitudeGain>("amplitudeGain")
      .field<&Self::frequencyGain>("frequencyGain")
      .field<&Self::amiplitudeMulitplier>("amiplitudeMulitplier")
      .field<&Self::frequencyMultiplier>("frequencyMultiplier")
      .field<&Self::duration>("duration")
      .field<&Self::returnSpeed>("returnSpeed")
      .field<&Self::startSpeed>("startSpeed")
      .handler<&Self::OnShakeSmall>("OnShakeSmall")
      .handler<&Self::OnShakeBig>("OnShakeBig");
}
