/*
 * Builds, combines and inverts the matrices behind object transforms and cameras. The builders
 * start from the default identity and overwrite the entries they need, except trs, which sets all
 * sixteen. Products act from right to left, so projection * view * world takes a point from object
 * space to clip space. determinant() and inverse() share one cofactor routine and therefore see
 * the same determinant.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 Mat4::rotation(Quat q) {
  return trs(Vec3::zero(), q, Vec3::one());
}

// Expands the quaternion straight into a rotation matrix, which holds only for a unit q. A quarter
// turn about y has y = w = 0.7071, so m[0] becomes 0 and m[2] becomes -1: +x turns to -z.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float xx = x * x, yy = y * y, zz = z * z;
  const float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  Mat4 r;
  // Each rotation column is multiplied by one scale component, which is what makes the scale act
  // before the rotation.
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  // Degrees times pi / 360 is half the angle in radians. A 90 degree view gives tan(45 degrees) =
  // 1, so f is 1.
  const float f = 1.f / std::tan(verticalFovDegrees * 3.14159265358979f / 360.f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // Together with the divide by w, these two entries map the near plane to -1 and the far plane to
  // 1. With near 1 and far 3 they are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 =
  // 1. The planes must differ, and near must not be 0.
  r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  r.at(2, 3) = -2.f * farPlane * nearPlane / (farPlane - nearPlane);
  r.at(3, 2) = 1.f;  // w = view-space z: the camera looks along +z
  r.at(3, 3) = 0.f;
  return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearPlane,
                        float farPlane) {
  Mat4 r;
  r.at(0, 0) = 2.f / (right - left);
  r.at(1, 1) = 2.f / (top - bottom);
  // Positive because view space looks along +z. With near 0 and far 10, depth is 0.2 * z - 1,
  // running from -1 to 1.
  r.at(2, 2) = 2.f / (farPlane - nearPlane);
  r.at(0, 3) = -(right + left) / (right - left);
  r.at(1, 3) = -(top + bottom) / (top - bottom);
  r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

Mat4 Mat4::orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
  // A halfHeight of 5 at aspect 2 shows x from -10 to 10 and y from -5 to 5.
  const float halfWidth = halfHeight * aspect;
  return orthographic(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
  const Vec3 f = (target - eye).normalized();
  // The order of the operands matters: up (0,1,0) crossed with forward (0,0,1) gives right
  // (1,0,0), while swapping them would mirror the view.
  const Vec3 r = cross(up, f).normalized();
  // Already of unit length, since f and r are perpendicular unit vectors.
  const Vec3 u = cross(f, r);
  Mat4 v;
  // The camera axes form the rows, which inverts the rotation, and the dot products move the eye
  // to the origin.
  v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z, v.at(0, 3) = -dot(r, eye);
  v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z, v.at(1, 3) = -dot(u, eye);
  v.at(2, 0) = f.x, v.at(2, 1) = f.y, v.at(2, 2) = f.z, v.at(2, 3) = -dot(f, eye);
  return v;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      // Column c of the result is a applied to column c of b, so a * b applies b first.
      r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                         a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
    }
  }
  return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec3 Mat4::projectPoint(Vec3 p) const {
  const Vec4 h = *this * Vec4{p.x, p.y, p.z, 1.f};
  // A point with w = 0 has no finite projection; it yields the zero vector instead of a division
  // by zero.
  const float invW = h.w != 0.f ? 1.f / h.w : 0.f;
  return {h.x * invW, h.y * invW, h.z * invW};
}

Mat4 Mat4::transposed() const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row)
      r.m[c * 4 + row] = m[row * 4 + c];
  }
  return r;
}

// Expands along the first row, which is m[0], m[4] and m[8] in column-major storage.
float Mat4::determinant3x3() const {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}

namespace {

// Cofactor expansion; inv receives the adjugate, the return value is the determinant.
float adjugate(const float* a, float* inv) {
  // inv must not be the same array as a: entries of a are still read after the first results are
  // written.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The first column of a times the first row of the adjugate, so the cofactors already computed
  // are reused.
  return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace

float Mat4::determinant() const {
  float inv[16];
  return adjugate(m, inv);
}

Mat4 Mat4::inverse() const {
  Mat4 r;
  const float det = adjugate(m, r.m);
  // r already holds the adjugate here, so a fresh identity is returned. isfinite also catches NaN,
  // which the comparison with 0 lets through.
  if (det == 0.f || !std::isfinite(det)) return Mat4{};
  const float invDet = 1.f / det;
  for (float& v : r.m)
    v *= invDet;
  return r;
}

}  // namespace engine
