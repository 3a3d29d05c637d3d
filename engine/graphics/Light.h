// The sun: a directional light shining along its object's forward axis. The first live light
// lights the frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Light : public Component {
 public:
  Color color{1.f, 0.97f, 0.92f, 1};
  float intensity = 1;
  bool shadows = true;
  float shadowStrength = 0.65f;  // 0 no darkening .. 1 only ambient light in shadow
  float shadowSoftness = 1;      // penumbra width, scaled

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
