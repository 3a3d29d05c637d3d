// Drive joints: a stiff spring-damper must follow a moving attachment without overshoot or
// blow-up for any mass and step, respect its force limit, and work against other bodies.
#include "tests/engine/physics/TestScene.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace engine::physics {
namespace {

using testing::Made;
using testing::TestScene;

using testing::finite;

constexpr float kSpring = 1500;
constexpr float kDamper = 60;

struct FollowResult {
  bool finite = true;
  float maxLag = 0;        // behind the attachment while it moves
  float maxOvershoot = 0;  // past the end point after it stopped
  float maxSpeed = 0;
  float finalError = 0;
};

// A floating body pulled along x: the attachment moves from 0 to 1 at 2 units/s, then holds.
FollowResult follow(float mass, float dt) {
  TestScene scene;
  BodyDef def;
  def.useGravity = false;
  def.mass = mass;
  def.allowSleep = false;
  Made puck = scene.body("puck", {0, 0, 0}, Shape::cylinder(0.225f, 0.08f), def);
  DriveJointDef joint;
  joint.body = puck.body;
  joint.linear = Drive::uniform(kSpring, kDamper);
  joint.angular = Drive::uniform(kSpring, kDamper);
  JointId id = scene.world.createDriveJoint(joint);

  FollowResult r;
  const int steps = static_cast<int>(std::lround(2.f / dt));
  for (int i = 1; i <= steps; ++i) {
    float t = i * dt;
    float anchor = std::min(1.f, 2 * t);
    scene.world.setJointAnchor(id, {anchor, 0, 0});
    scene.world.step(dt);
    Vec3 p = scene.world.bodyPose(puck.body).position;
    Vec3 v = scene.world.velocity(puck.body);
    r.finite = r.finite && finite(p) && finite(v);
    if (!r.finite) break;
    if (anchor < 1)
      r.maxLag = std::max(r.maxLag, anchor - p.x);
    else
      r.maxOvershoot = std::max(r.maxOvershoot, p.x - 1);
    r.maxSpeed = std::max(r.maxSpeed, v.length());
    r.finalError = distance(p, {1, 0, 0});
  }
  return r;
}

struct StabilityCase {
  float mass;
  float dt;
};

class PhysicsDriveStability : public ::testing::TestWithParam<StabilityCase> {};

TEST_P(PhysicsDriveStability, FollowsAMovingAttachment) {
  const StabilityCase& c = GetParam();
  FollowResult r = follow(c.mass, c.dt);
  RecordProperty("lag", std::to_string(r.maxLag));
  RecordProperty("overshoot", std::to_string(r.maxOvershoot));
  ASSERT_TRUE(r.finite);
  if (c.mass <= 1) {
    // Light pucks: close behind (the damper's c * u / k is 0.08), no faster than the
    // attachment's own 2 units/s, no visible overshoot, settled.
    EXPECT_LT(r.maxLag, 0.1f);
    EXPECT_LT(r.maxSpeed, 2.05f);
    EXPECT_LT(r.maxOvershoot, 0.002f);
    EXPECT_LT(r.finalError, 1e-4f);
  } else {
    // Heavy bodies are underdamped (damping ratio 0.25 at mass 10): they swing past the end
    // and settle, but never run away.
    EXPECT_LT(r.maxSpeed, 3.f);
    EXPECT_LT(r.maxOvershoot, 0.1f);
    EXPECT_LT(r.finalError, 0.005f);
  }
}

INSTANTIATE_TEST_SUITE_P(MassesAndSteps, PhysicsDriveStability, ::testing::ValuesIn([] {
                           std::vector<StabilityCase> cases;
                           for (float mass : {0.05f, 0.1f, 0.3f, 1.f, 3.f, 10.f})
                             for (float dt : {1 / 30.f, 1 / 60.f, 1 / 120.f, 1 / 240.f})
                               cases.push_back({mass, dt});
                           return cases;
                         }()),
                         [](const auto& info) {
                           return "Mass" + std::to_string(static_cast<int>(info.param.mass * 100)) +
                                  "Hz" +
                                  std::to_string(static_cast<int>(std::lround(1 / info.param.dt)));
                         });

TEST(PhysicsDrive, HoldsAPuckOnTheBoardWhileDragged) {
  // The board case: a puck on a floor with gravity and friction, the attachment at the puck's
  // resting height dragged in a circle. (An attachment below that height presses the puck into
  // the floor with spring times depth.) Board pucks do not tip: rotation about x and z is
  // frozen, which also keeps a sliding cylinder exactly on the surface.
  TestScene scene;
  scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  BodyDef def;
  def.mass = 0.2f;
  def.freezeRotation = {true, false, true};
  Made puck = scene.body("puck", {1, 0.04f, 0}, Shape::cylinder(0.225f, 0.08f), def);
  scene.step(10);
  DriveJointDef joint;
  joint.body = puck.body;
  joint.connectedAnchor = {1, 0.04f, 0};
  joint.linear = Drive::uniform(kSpring, kDamper);
  joint.angular = Drive::uniform(kSpring, kDamper);
  JointId id = scene.world.createDriveJoint(joint);
  float worst = 0, lowest = 1, highest = -1;
  for (int i = 1; i <= 240; ++i) {
    float a = i * TestScene::kStep * std::numbers::pi_v<float>;  // half a turn per second
    Vec3 anchor{std::cos(a), 0.04f, std::sin(a)};
    scene.world.setJointAnchor(id, anchor);
    scene.world.step(TestScene::kStep);
    Vec3 p = scene.world.bodyPose(puck.body).position;
    worst = std::max(worst, distance(Vec3{p.x, 0, p.z}, Vec3{anchor.x, 0, anchor.z}));
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_LT(worst, 0.15f);     // pi units/s along the circle: lag about c * u / k
  EXPECT_GT(lowest, 0.039f);   // stays on the board, neither sinks in
  EXPECT_LT(highest, 0.041f);  // nor jumps off it
  Quat r = scene.world.bodyPose(puck.body).rotation;
  EXPECT_GT(std::abs(r.w), 0.999f);  // the angular drive keeps it flat and unturned
}

TEST(PhysicsDrive, NeverPullsHarderThanItsLimit) {
  TestScene scene;
  BodyDef def;
  def.useGravity = false;
  def.mass = 2;
  Made body = scene.ball("ball", {0, 0, 0}, 0.5f, def);
  DriveJointDef joint;
  joint.body = body.body;
  joint.connectedAnchor = {100, 0, 0};
  joint.linear = Drive::uniform(kSpring, kDamper, 4.f);  // 4 N on 2 kg: 2 units/s^2
  scene.world.createDriveJoint(joint);
  scene.step(60);
  EXPECT_NEAR(scene.world.velocity(body.body).x, 2.f, 0.01f);
}

TEST(PhysicsDrive, FollowsAPointOnAKinematicBody) {
  TestScene scene;
  BodyDef kinematic;
  kinematic.type = BodyType::Kinematic;
  BodyId carrier = scene.world.createBody(kinematic);
  BodyDef def;
  def.useGravity = false;
  def.mass = 0.5f;
  Made body = scene.ball("ball", {0, 1, 0}, 0.25f, def);
  DriveJointDef joint;
  joint.body = body.body;
  joint.connectedBody = carrier;
  joint.connectedAnchor = {0, 1, 0};
  joint.linear = Drive::uniform(kSpring, kDamper);
  scene.world.createDriveJoint(joint);
  for (int i = 1; i <= 120; ++i) {
    scene.world.moveKinematic(carrier, {{i * TestScene::kStep, 0, 0}, {}});
    scene.world.step(TestScene::kStep);
  }
  // The damper works on the relative speed, so a steadily moving carrier leaves no lag.
  EXPECT_NEAR(scene.world.bodyPose(body.body).position.x, 2.f, 0.01f);
  EXPECT_NEAR(scene.world.bodyPose(body.body).position.y, 1.f, 0.01f);
}

TEST(PhysicsDrive, BetweenTwoDynamicBodiesPullsBothAndKeepsMomentum) {
  TestScene scene;
  BodyDef def;
  def.useGravity = false;
  def.mass = 1;
  def.pose.position = {-1, 0, 0};
  BodyId a = scene.world.createBody(def);  // no colliders: they may meet
  def.mass = 3;
  def.pose.position = {1, 0, 0};
  BodyId b = scene.world.createBody(def);
  DriveJointDef joint;
  joint.body = a;
  joint.connectedBody = b;
  joint.linear = Drive::uniform(kSpring, kDamper);
  scene.world.createDriveJoint(joint);
  scene.step(120);
  Vec3 pa = scene.world.bodyPose(a).position;
  Vec3 pb = scene.world.bodyPose(b).position;
  EXPECT_NEAR(distance(pa, pb), 0, 0.01f);
  EXPECT_NEAR(pa.x, 0.5f, 0.01f);  // they meet at the centre of mass
  Vec3 momentum = scene.world.velocity(a) * 1 + scene.world.velocity(b) * 3;
  EXPECT_NEAR(momentum.length(), 0, 1e-3f);
}

TEST(PhysicsDrive, AngularDriveTurnsBackWithoutBlowingUp) {
  for (float mass : {0.05f, 1.f}) {
    for (float dt : {1 / 30.f, 1 / 240.f}) {
      TestScene scene;
      BodyDef def;
      def.useGravity = false;
      def.mass = mass;
      Made puck = scene.body("puck", {0, 0, 0}, Shape::cylinder(0.225f, 0.08f), def);
      DriveJointDef joint;
      joint.body = puck.body;
      joint.angular = Drive::uniform(kSpring, kDamper);
      scene.world.createDriveJoint(joint);  // holds the identity rotation
      scene.world.setBodyPose(puck.body, {{}, Quat::axisAngle({1, 1, 0}, 2.5f)});
      float fastest = 0;
      for (int i = 0; i < static_cast<int>(2 / dt); ++i) {
        scene.world.step(dt);
        fastest = std::max(fastest, scene.world.angularVelocity(puck.body).length());
      }
      Quat r = scene.world.bodyPose(puck.body).rotation;
      EXPECT_GT(std::abs(r.w), 0.9999f) << "mass " << mass << " dt " << dt;
      EXPECT_LT(fastest, 200.f) << "mass " << mass << " dt " << dt;
    }
  }
}

TEST(PhysicsDrive, EndsWithItsBody) {
  TestScene scene;
  Made a = scene.floatingBall("a", {0, 0, 0});
  DriveJointDef joint;
  joint.body = a.body;
  joint.linear = Drive::uniform(kSpring, kDamper);
  JointId id = scene.world.createDriveJoint(joint);
  ASSERT_TRUE(scene.world.isValid(id));
  scene.world.destroyBody(a.body);
  EXPECT_FALSE(scene.world.isValid(id));
  scene.world.step(TestScene::kStep);
}

}  // namespace
}  // namespace engine::physics
