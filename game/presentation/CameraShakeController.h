// Shakes the match camera's rig: a small shake ramps the noise gains up and lets them decay; a
// big shake strengthens the shake in progress until the next small one resets the gains.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/RegisterEvent.h"

class CameraShakeController : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent DoShakeSmall;
  Tamsel::Events::RegisterEvent DoShakeBig;
  engine::Ref<engine::Camera> virtualCamera;            // found at start
  engine::Ref<engine::CameraNoise> virtualCameraNoise;  // found at start
  engine::Ref<engine::NoiseProfile> noiseSettingsShake;
  engine::Ref<engine::NoiseProfile> noiseSettingsNormal;  // not used
  float amplitudeGain = 2.2f;
  float frequencyGain = 0.07f;
  float startAmplitude = 0;
  float startFrequency = 0;
  float amiplitudeMulitplier = 1;
  float frequencyMultiplier = 1;
  float duration = 0;  // not used
  float returnSpeed = 1;
  float startSpeed = 1;
  bool doShakeSmall = false;  // ramping up
  float t = 0, u = 0;
  float currentAmplitude = 0, currentFrequency = 0;  // the channel's gains when the ramp began

  void OnShakeSmall(const Objs& objs);
  void OnShakeBig(const Objs& objs);

  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};
