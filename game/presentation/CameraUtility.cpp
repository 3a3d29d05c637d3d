/*
 * Works out the size of a camera's view at a given distance from its field of view and aspect
 * ratio, and pulls a position back inside that view.
 */
#include "game/presentation/CameraUtility.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace Tamsel::Utility {

float CameraUtility::GetFrustumHeight(const engine::Camera& camera, float distance) {
  // The factor 0.017453292 turns degrees into radians; a field of view of 90 at distance 10 gives
  // 2 * 10 * tan(45 degrees) = 20.
  return 2.f * distance * std::tan(camera.fieldOfView * 0.5f * 0.017453292f);
}

float CameraUtility::GetFrustumWidth(const engine::Camera& camera, float distance) {
  return GetFrustumHeight(camera, distance) * camera.aspect();
}

float CameraUtility::GetFrustumWidth(float height, const engine::Camera& camera) {
  return camera.aspect() * height;
}

float CameraUtility::GetFrustumWidth(float height, float aspect) {
  return height * aspect;
}

engine::Vec3 CameraUtility::GetSceenEdgePosition(const engine::Camera& camera, float distance,
                                                 engine::Vec3 pos, engine::Vec2 padding) {
  const engine::Vec3 centre = camera.transform().position();
  const float halfHeight = GetFrustumHeight(camera, distance) / 2;
  // Width is proportional to height, so half the height gives half the width.
  const float halfWidth = GetFrustumWidth(halfHeight, camera);
  const float left = centre.x - halfWidth, right = centre.x + halfWidth;
  const float bottom = centre.y - halfHeight, top = centre.y + halfHeight;
  // With left at -5 and a padding of 1, x = -7 becomes -4, but x = -4.8 stays, since it is past no
  // edge.
  if (pos.x < left) pos.x = left + padding.x;
  if (pos.x > right) pos.x = right - padding.x;
  if (pos.y < bottom) pos.y = bottom + padding.y;
  if (pos.y > top) pos.y = top - padding.y;
  return pos;
}

}  // namespace Tamsel::Utility
