// 4x4 matrices for transforms and cameras.
//
// Conventions, shared with Vec.h: y up, left-handed, +z away from the viewer. View space has the
// camera at the origin looking along +z (x right, y up), so a camera's view matrix is simply the
// inverse of its world matrix. Projections map view space to OpenGL clip space (depth -1..1).
// Storage is column-major (m[column * 4 + row]) so the array can go to OpenGL as it is.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 scaling(Vec3 s);
  static Mat4 rotation(Quat q);
  // Translation * rotation * scale: scales first, then rotates, then moves.
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);

  // Vertical field of view in degrees; aspect is width / height.
  static Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane);
  // An orthographic view halfHeight world units above and below the centre.
  static Mat4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
  // View matrix of a camera at eye looking at target; up must not be parallel to the view line.
  static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::up());

  constexpr float& at(int row, int column) { return m[column * 4 + row]; }
  constexpr float at(int row, int column) const { return m[column * 4 + row]; }
  constexpr Vec4 column(int c) const {
    return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
  }
  constexpr Vec3 translationPart() const { return {m[12], m[13], m[14]}; }

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  friend Vec4 operator*(const Mat4& a, Vec4 v);
  friend bool operator==(const Mat4&, const Mat4&) = default;

  // Point with w = 1, no perspective divide (for affine transforms).
  Vec3 transformPoint(Vec3 p) const;
  // Direction with w = 0: ignores translation.
  Vec3 transformVector(Vec3 v) const;
  // Point with w = 1 followed by the divide by w: world to normalised device coordinates through
  // a view-projection matrix, or back through its inverse.
  Vec3 projectPoint(Vec3 p) const;

  Mat4 transposed() const;
  float determinant() const;
  // Determinant of the upper 3x3; negative when the transform mirrors.
  float determinant3x3() const;
  // General inverse; a singular matrix gives the identity (check determinant() first when that
  // can happen).
  Mat4 inverse() const;
};

}  // namespace engine
