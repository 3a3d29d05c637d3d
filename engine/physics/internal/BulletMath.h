// Conversions between the engine's math types and Bullet's. Internal to engine/physics.
#pragma once

#include "engine/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <cmath>

namespace engine::physics::detail {

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
// Bullet's constructor takes the rotation first, the reverse of the position-first order toPose()
// fills in.
inline btTransform toBt(const Pose& p) {
  return btTransform(toBt(p.rotation), toBt(p.position));
}

inline Vec3 toVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
// Bullet holds the rotation as a matrix, so the quaternion is derived anew and may come back with
// all signs flipped, which is the same rotation.
inline Pose toPose(const btTransform& t) {
  return {toVec(t.getOrigin()), toQuat(t.getRotation())};
}

inline bool isFinite(float f) {
  return std::isfinite(f);
}
inline bool isFinite(Vec3 v) {
  return isFinite(v.x) && isFinite(v.y) && isFinite(v.z);
}
inline bool isFinite(Quat q) {
  return isFinite(q.x) && isFinite(q.y) && isFinite(q.z) && isFinite(q.w);
}
inline bool isFinite(const Pose& p) {
  return isFinite(p.position) && isFinite(p.rotation);
}

// A rotation usable by Bullet: finite and of non-zero length, normalised.
inline bool isUsableRotation(Quat q) {
  // The squared length is compared: 1e-12 stands for a length of 1e-6.
  return isFinite(q) && (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-12f;
}

// Bullet multiplies velocity changes by these factors, so 0 cancels forces and impulses on a
// frozen axis and 1 leaves them whole.
inline btVector3 axisFactors(AxisFlags frozen) {
  return {frozen.x ? 0.f : 1.f, frozen.y ? 0.f : 1.f, frozen.z ? 0.f : 1.f};
}

}  // namespace engine::physics::detail
