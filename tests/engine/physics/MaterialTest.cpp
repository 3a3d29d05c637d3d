// Physics materials: the combine rules, and that the combined bounciness is what a body gets.
#include "engine/physics/internal/Combine.h"
#include "tests/engine/physics/TestScene.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace engine::physics {
namespace {

using testing::TestScene;

// One pairing of two surface values, each with its own rule. The result must be the value given by
// whichever rule ranks higher.
struct CombineCase {
  float a;
  CombineRule ruleA;
  float b;
  CombineRule ruleB;
  float expected;
};

class PhysicsCombine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(PhysicsCombine, HigherPriorityRuleWins) {
  const CombineCase& c = GetParam();
  EXPECT_FLOAT_EQ(detail::combine(c.a, c.ruleA, c.b, c.ruleB), c.expected);
  // Swapping the sides must change nothing, since the order in which two colliders meet is
  // arbitrary.
  EXPECT_FLOAT_EQ(detail::combine(c.b, c.ruleB, c.a, c.ruleA), c.expected);  // symmetric
}

using enum CombineRule;
// Together the rows pin the ranking Average, Minimum, Multiply, Maximum, lowest first. For
// instance 0.2 Minimum against 0.6 Multiply gives 0.2 * 0.6 = 0.12, not 0.2. The last row tells a
// product (0.25) from an average (0.5).
INSTANTIATE_TEST_SUITE_P(Rules, PhysicsCombine,
                         ::testing::Values(CombineCase{0.2f, Average, 0.6f, Average, 0.4f},
                                           CombineCase{0.2f, Minimum, 0.6f, Average, 0.2f},
                                           CombineCase{0.2f, Minimum, 0.6f, Multiply, 0.12f},
                                           CombineCase{0.2f, Multiply, 0.6f, Maximum, 0.6f},
                                           CombineCase{0.2f, Maximum, 0.6f, Minimum, 0.6f},
                                           CombineCase{0.5f, Multiply, 0.5f, Multiply, 0.25f}));

struct BounceCase {
  float ball;
  CombineRule ballRule;
  float floor;
  CombineRule floorRule;
  float rebound;  // share of the impact speed kept
};

class PhysicsBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(PhysicsBounce, ReboundFollowsTheCombinedBounciness) {
  const BounceCase& c = GetParam();
  TestScene scene;
  ColliderDef floor;
  floor.shape = Shape::box({10, 1, 10});
  floor.pose.position = {0, -0.5f, 0};
  // The second value is the bounciness and the fourth its rule; the other two are the same on both
  // sides, so only bounciness varies between cases.
  floor.material = {0.5f, c.floor, Average, c.floorRule};
  scene.world.createCollider(floor);
  BodyDef def;
  // The sphere's underside starts 2 units above the floor's top at y = 0, so it lands at about
  // sqrt(2 * 9.81 * 2) = 6.3 units/s, well within the 90 steps.
  def.pose.position = {0, 2.5f, 0};
  def.angularDrag = 0;
  BodyId ball = scene.world.createBody(def);
  ColliderDef sphere;
  sphere.shape = Shape::sphere(0.5f);
  sphere.material = {0.5f, c.ball, Average, c.ballRule};
  scene.world.createCollider(sphere, ball);

  float impact = 0, rebound = 0;
  for (int i = 0; i < 90; ++i) {
    scene.world.step(TestScene::kStep);
    float vy = scene.world.velocity(ball).y;
    // The fastest fall is frozen once a rebound is seen, so a later fall cannot replace it.
    if (rebound == 0) impact = std::min(impact, vy);
    // The -1 threshold keeps the slow start of the fall from counting as an impact.
    if (impact < -1 && vy >= 0) rebound = std::max(rebound, vy);
    // Falling again after a rebound means the first bounce is over and its peak speed is recorded.
    // A dead bounce leaves rebound at 0 and may run all the steps.
    if (impact < -1 && vy < 0 && rebound > 0) break;
  }
  EXPECT_NEAR(rebound / -impact, c.rebound, 0.08f);
}

// The last row separates the rules: 0.8 * 0.5 = 0.4, where averaging would give 0.65.
INSTANTIATE_TEST_SUITE_P(Rules, PhysicsBounce,
                         ::testing::Values(BounceCase{0.8f, Average, 0.f, Average, 0.4f},
                                           BounceCase{0.8f, Maximum, 0.f, Average, 0.8f},
                                           BounceCase{0.8f, Average, 0.f, Minimum, 0.f},
                                           BounceCase{0.8f, Multiply, 0.5f, Average, 0.4f}));

// A body whose colliders have different materials: each contact uses the touching collider's
// own material, not the body's first one.
TEST(PhysicsBounce, CompoundChildKeepsItsOwnMaterial) {
  TestScene scene;
  ColliderDef floor;
  floor.shape = Shape::box({10, 1, 10});
  floor.pose.position = {0, -0.5f, 0};
  scene.world.createCollider(floor);
  BodyDef def;
  def.pose.position = {0, 2.5f, 0};
  // Keeps the bouncy sphere directly below the other one, so it alone meets the floor.
  def.freezeRotation = AxisFlags::all();
  BodyId body = scene.world.createBody(def);
  ColliderDef dead;  // first, high above the floor's reach
  dead.shape = Shape::sphere(0.5f);
  dead.pose.position = {0, 3, 0};
  scene.world.createCollider(dead, body);
  // The copy keeps the radius but moves to the body's origin, 3 units below the first sphere.
  ColliderDef bouncy = dead;
  bouncy.pose.position = {};
  // Maximum outranks the floor's rule whatever that is, so the expected share is 0.8.
  bouncy.material = {0.5f, 0.8f, CombineRule::Average, CombineRule::Maximum};
  scene.world.createCollider(bouncy, body);

  float impact = 0, rebound = 0;
  for (int i = 0; i < 90; ++i) {
    scene.world.step(TestScene::kStep);
    float vy = scene.world.velocity(body).y;
    if (rebound == 0) impact = std::min(impact, vy);
    if (impact < -1 && vy >= 0) rebound = std::max(rebound, vy);
  }
  EXPECT_NEAR(rebound / -impact, 0.8f, 0.08f);
}

}  // namespace
}  // namespace engine::physics
