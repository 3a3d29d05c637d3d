// Shakes a camera's local rotation: each frame a random tilt of up to `shakeAmount` degrees,
// fading as the remaining `shakeDuration` shrinks by the frame time's fraction, back to rest
// once it is spent. Put it on a camera below its rig, which holds the camera's pose.
//
// A request while no shake runs starts one. The first shake runs on the configured amount and
// duration; a request after a finished shake refills them (from its arguments, or the configured
// values for a request without), so every later request shakes anew.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "game/core/RegisterEvent.h"

namespace Tamsel {

class CameraShake : public engine::Component {
 public:
  static constexpr engine::Quat IDENTITY{};
  static constexpr float kRestDuration = 0.01f;  // a shake ends at or below this remainder

  float shakeAmount = 0;    // current amplitude, degrees
  float shakeDuration = 0;  // remaining shake
  bool smooth = false;
  float smoothAmount = 5;
  Events::RegisterEvent DoShake;

  // objs[0] and objs[1] the amount and duration as floats; otherwise the configured shake.
  void OnShakeCamera(const Objs& objs);
  void ShakeCamera();
  void ShakeCamera(float amount, float duration);
  void StartShake();
  void StopShake();

  bool shaking() const { return shaking_; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Routine shake();

  float _amount = 0, _duration = 0;
  float configuredAmount_ = 0, configuredDuration_ = 0;
  engine::RoutineId routine_ = 0;
  bool shaking_ = false;
  bool shaken_ = false;  // a shake has been started before
};

}  // namespace Tamsel
