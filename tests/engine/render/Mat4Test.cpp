/*
 * Checks the matrix code against geometry that can be worked out by hand and against identities
 * such as a transform times its inverse. Points are multiplied on the right, so the rightmost
 * factor of a product acts first. The camera looks along its own +z, and device depth runs from -1
 * at the near plane to 1 at the far plane. Results are compared with a tolerance, except for the
 * singular inverse, which must be exactly the identity.
 */
#include "engine/math/Mat4.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The tolerance is absolute and applies to each component by itself, so large coordinates need a
// wider one.
void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

struct CameraCase {
  const char* name;
  Mat4 view;
  Mat4 projection;
};

// Unprojecting a device coordinate and projecting the world point again must land where it
// started, anywhere in the view volume.
TEST(Mat4Test, ProjectionRoundTrip) {
  const CameraCase cameras[] = {
      {"perspective from the player's side", Mat4::lookAt({0, 10, -8}, {0, 0, 0.5f}),
       Mat4::perspective(45, 16.f / 9.f, 0.1f, 100)},
      {"narrow perspective, far plane close", Mat4::lookAt({3, 2, 1}, {0, 0, 0}),
       Mat4::perspective(20, 0.5f, 1, 20)},
      {"orthographic from above", Mat4::lookAt({0, 20, 0}, {0, 0, 0}, Vec3::forward()),
       Mat4::orthographic(8, 9.f / 16.f, 0.3f, 40)},
      {"off-centre orthographic", Mat4::lookAt({1, 1, -10}, {1, 1, 0}),
       Mat4::orthographic(-2, 6, -1, 3, 0, 30)},
  };
  // The points include the centre, a corner on the near plane and one almost on the far plane,
  // where float depth is under most strain.
  const Vec3 deviceCoords[] = {{0, 0, 0},    {0.9f, -0.9f, -0.99f}, {-0.5f, 0.7f, 0.99f},
                               {1, 1, 0.5f}, {-1, -1, -1},          {0.25f, 0, 0.9999f}};
  for (const CameraCase& c : cameras) {
    SCOPED_TRACE(c.name);
    const Mat4 viewProjection = c.projection * c.view;
    const Mat4 inverse = viewProjection.inverse();
    for (Vec3 ndc : deviceCoords) {
      // Wider than the default tolerance, because rounding errors grow through the inverse and the
      // two projections.
      expectNear(viewProjection.projectPoint(inverse.projectPoint(ndc)), ndc, 2e-3f);
    }
    // Ten units straight ahead of the camera is in view.
    const Vec3 ahead = viewProjection.projectPoint(c.view.inverse().transformPoint({0, 0, 10}));
    // A distance of 10 lies between the near and far planes of all four cameras. It need not land
    // in the middle: in the off-centre case x = 0 within -2 to 6 gives -0.5.
    EXPECT_LE(std::abs(ahead.x), 1.f);
    EXPECT_LE(std::abs(ahead.y), 1.f);
    EXPECT_LE(std::abs(ahead.z), 1.f);
  }
}

TEST(Mat4Test, PerspectiveMapsNearAndFarPlanesToTheDepthRange) {
  const Mat4 p = Mat4::perspective(60, 1.5f, 0.5f, 50);
  EXPECT_NEAR(p.projectPoint({0, 0, 0.5f}).z, -1.f, 1e-5f);
  EXPECT_NEAR(p.projectPoint({0, 0, 50}).z, 1.f, 1e-4f);
  // Top edge of the view at distance d is d * tan(fov / 2).
  const float d = 4, top = d * std::tan(30.f * 3.14159265f / 180.f);
  EXPECT_NEAR(p.projectPoint({0, top, d}).y, 1.f, 1e-5f);
  // The aspect ratio of 1.5 widens the view sideways: half the height at distance 4 is about 2.31,
  // half the width about 3.46.
  EXPECT_NEAR(p.projectPoint({top * 1.5f, 0, d}).x, 1.f, 1e-5f);
}

TEST(Mat4Test, LookAtPutsTheTargetStraightAheadAndKeepsRightAndUp) {
  const Mat4 v = Mat4::lookAt({2, 3, -4}, {2, 3, 6});
  // From z = -4 to z = 6 is 10 units, all of it along the camera's forward axis.
  expectNear(v.transformPoint({2, 3, 6}), {0, 0, 10});
  expectNear(v.transformPoint({3, 3, -4}), {1, 0, 0});  // world +x stays to the right
  expectNear(v.transformPoint({2, 4, -4}), {0, 1, 0});
  // The view matrix is the inverse of the camera's own placement.
  const Mat4 camera = Mat4::trs({2, 3, -4}, Quat::identity(), Vec3::one());
  expectNear((camera * v).transformPoint({0.3f, -0.7f, 1.1f}), {0.3f, -0.7f, 1.1f});
}

TEST(Mat4Test, TrsAppliesScaleThenRotationThenTranslation) {
  const Quat q = Quat::euler({10, 35, -20});
  const Vec3 t{1, -2, 3}, s{2, 0.5f, 3};
  const Mat4 m = Mat4::trs(t, q, s);
  const Vec3 p{0.4f, 1.2f, -0.8f};
  expectNear(m.transformPoint(p), q * scale(p, s) + t);
  // Same result as for a point but without t, since a direction has no position to move.
  expectNear(m.transformVector(p), q * scale(p, s));
  expectNear(Mat4::rotation(q).transformVector(p), q * p);
  const Mat4 composed = Mat4::translation(t) * Mat4::rotation(q) * Mat4::scaling(s);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(composed.m[i], m.m[i], 1e-5f);
}

TEST(Mat4Test, InverseUndoesTheTransform) {
  const Mat4 m = Mat4::trs({5, 1, -2}, Quat::euler({45, 10, 80}), {1, 2, 0.25f});
  const Mat4 identity = m * m.inverse();
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(identity.m[i], Mat4{}.m[i], 1e-5f);
  // The scale contributes 1 * 2 * 0.25 = 0.5; rotation and translation leave the determinant
  // alone.
  EXPECT_NEAR(m.determinant(), 0.5f, 1e-5f);
  // Mirroring one axis turns the sign negative, which tells a mirrored transform from a plain one.
  EXPECT_LT(Mat4::scaling({-1, 1, 1}).determinant3x3(), 0.f);
}

TEST(Mat4Test, SingularInverseGivesIdentity) {
  // A scale of 0 in y flattens space and cannot be undone. The fallback avoids dividing by a
  // determinant of 0.
  EXPECT_EQ(Mat4::scaling({1, 0, 1}).inverse(), Mat4::identity());
}

}  // namespace
}  // namespace engine
