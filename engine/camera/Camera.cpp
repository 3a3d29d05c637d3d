/*
 * Converts between screen pixels and world space for perspective and orthographic views. Each
 * conversion goes through normalised coordinates from -1 to 1 and scales them by the view's half
 * height and, through aspect(), its half width. Screen size comes from the current runtime on
 * every call, so results follow a resize, and a runtime must exist.
 */
#include "engine/camera/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>

namespace engine {

float Camera::aspect() const {
  const Screen& s = Runtime::current().screen();
  // A screen without height counts as square, which avoids dividing by zero.
  return s.height > 0 ? float(s.width) / float(s.height) : 1.f;
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
  // On a screen 1920 wide, pixel x 480 becomes 2 * 480 / 1920 - 1 = -0.5, halfway from the centre
  // to the left edge. A zero-sized axis gives the centre.
  const Screen& s = Runtime::current().screen();
  // Normalised device coordinates, -1..1 with y up.
  const float nx = s.width > 0 ? 2.f * pixel.x / float(s.width) - 1.f : 0.f;
  const float ny = s.height > 0 ? 2.f * pixel.y / float(s.height) - 1.f : 0.f;
  const Transform& t = transform();
  const Quat q = t.rotation();
  const Vec3 right = q * Vec3::right(), up = q * Vec3::up(), forward = q * Vec3::forward();
  // Orthographic rays are parallel: the pixel moves the origin, which lies on the near plane, and
  // the direction stays forward. Perspective rays all start at the camera's position and differ in
  // direction.
  if (orthographic) {
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    Vec3 origin = t.position() + right * (nx * halfW) + up * (ny * halfH) + forward * nearClipPlane;
    return {origin, forward};
  }
  // Dividing by 360 rather than 180 halves the angle while turning it into radians: 60 degrees
  // gives tan(30 degrees), about 0.577.
  const float tanHalf = std::tan(fieldOfView * 3.14159265f / 360.f);
  Vec3 dir = forward + right * (nx * tanHalf * aspect()) + up * (ny * tanHalf);
  return {t.position(), dir.normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Screen& s = Runtime::current().screen();
  const Transform& t = transform();
  // Undoing the camera's position and then its rotation leaves x and y across the view and z as
  // depth.
  const Vec3 local = t.rotation().inverse() * (world - t.position());
  float nx, ny;
  if (orthographic) {
    nx = local.x / (orthographicSize * aspect());
    ny = local.y / orthographicSize;
  } else {
    const float tanHalf = std::tan(fieldOfView * 3.14159265f / 360.f);
    // A point level with the camera would divide by zero, so a tiny depth stands in for the
    // projection; the returned z is still the true 0.
    const float z = local.z != 0 ? local.z : 1e-6f;
    nx = local.x / (z * tanHalf * aspect());
    ny = local.y / (z * tanHalf);
  }
  // Points outside the view are not clamped, and one behind the camera comes back with a negative
  // z, so callers need to check z before using the pixel.
  return {(nx + 1.f) * 0.5f * float(s.width), (ny + 1.f) * 0.5f * float(s.height), local.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const Screen& s = Runtime::current().screen();
  const float nx = s.width > 0 ? 2.f * screen.x / float(s.width) - 1.f : 0.f;
  const float ny = s.height > 0 ? 2.f * screen.y / float(s.height) - 1.f : 0.f;
  float halfW, halfH;
  if (orthographic) {
    halfH = orthographicSize;
  } else {
    // A perspective view widens with depth: at z 10 and 60 degrees the half height is about 5.77.
    halfH = screen.z * std::tan(fieldOfView * 3.14159265f / 360.f);
  }
  halfW = halfH * aspect();
  const Transform& t = transform();
  return t.position() + t.rotation() * Vec3{nx * halfW, ny * halfH, screen.z};
}

int Camera::pixelWidth() const {
  return Runtime::current().screen().width;
}

int Camera::pixelHeight() const {
  return Runtime::current().screen().height;
}

Camera* Camera::main() {
  for (Camera* c : Runtime::current().findAll<Camera>()) {
    // With several tagged cameras, the first one findAll() lists wins.
    if (c->sceneObject().compareTag("MainCamera")) return c;
  }
  return nullptr;
}

void Camera::reflect(TypeRegistry& r) {
  r.type<Camera, Component>("engine.Camera")
      .field<&Camera::orthographic>("orthographic")
      .field<&Camera::fieldOfView>("fieldOfView")
      .field<&Camera::orthographicSize>("orthographicSize")
      .field<&Camera::nearClipPlane>("nearClipPlane")
      .field<&Camera::farClipPlane>("farClipPlane")
      .field<&Camera::eventMask>("eventMask")
      .field<&Camera::backgroundColor>("backgroundColor")
      .field<&Camera::depth>("depth");
}

}  // namespace engine
