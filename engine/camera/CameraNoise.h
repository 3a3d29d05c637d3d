// The noise channel of a camera rig: shakes its object's rotation around the pose it had at
// start by a noise profile, scaled by two gains that effects drive (0 amplitude: at rest).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {

// How a rig shakes at gains of 1: the swing per axis (degrees) and how fast it wanders.
class NoiseProfile : public DataAsset {
 public:
  Vec3 rotationAmplitude{1, 1, 0.5f};
  float frequency = 1;  // noise cycles per second

  static void reflect(TypeRegistry& r);
};

class CameraNoise : public Component {
 public:
  Ref<NoiseProfile> profile;  // none: no shake
  float amplitudeGain = 1;
  float frequencyGain = 1;

  // The rotation offset (Euler degrees) the channel adds now.
  Vec3 offset() const;

  void onStart() override;
  void onLateUpdate() override;

  static void reflect(TypeRegistry& r);

 private:
  Quat restRotation_{};
  float phase_ = 0;
};

}  // namespace engine
