// What a camera sees at a distance in front of it, in world units.
#pragma once

#include "engine/camera/Camera.h"

namespace Tamsel::Utility {

class CameraUtility {
 public:
  // The height of a perspective camera's view at `distance`.
  static float GetFrustumHeight(const engine::Camera& camera, float distance);
  static float GetFrustumWidth(const engine::Camera& camera, float distance);
  static float GetFrustumWidth(float height, const engine::Camera& camera);
  static float GetFrustumWidth(float height, float aspect);
  // `pos` kept inside the view at `distance` (centred on the camera's x and y): a coordinate
  // past an edge comes back to `padding` inside it; z is unchanged.
  static engine::Vec3 GetSceenEdgePosition(const engine::Camera& camera, float distance,
                                           engine::Vec3 pos, engine::Vec2 padding);
};

}  // namespace Tamsel::Utility
