// A camera: the view through which the board is drawn and pointer rays are cast. The camera
// tagged "MainCamera" is the main one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <optional>

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  std::uint32_t eventMask = ~0u;  // layers pointer rays can hit
  Color backgroundColor{0.1f, 0.12f, 0.16f, 1};
  int depth = 0;  // drawing order among cameras

  // Screen points in pixels, origin bottom-left, on the runtime's screen.
  Ray screenPointToRay(Vec2 pixel) const;
  // x, y in pixels and z the distance in front of the camera.
  Vec3 worldToScreenPoint(Vec3 world) const;
  // The inverse: the world point at pixel (x, y), z in front of the camera.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  float aspect() const;
  // The size of the screen it draws to, in pixels.
  int pixelWidth() const;
  int pixelHeight() const;

  // The enabled camera tagged "MainCamera" in the loaded scenes, if any.
  static Camera* main();

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
