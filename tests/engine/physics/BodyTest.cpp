// Rigid bodies: forces in each mode, drag, freezing, kinematic moves, teleports, sleep, type
// switches, determinism and bad input.
#include "tests/engine/physics/TestScene.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace engine::physics {
namespace {

using testing::Made;
using testing::TestScene;

// Expected speeds are written in terms of this step: a force of 2 on a mass of 4 gives 2 / 4 *
// kDt.
constexpr float kDt = TestScene::kStep;
// NaN makes ordered comparisons false, so a check such as x < 0 does not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using testing::finite;

// Goes axis by axis, so a failure shows which one is off. A tolerance of 0 demands equal values.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One push of (2, 0, 0) on a floating ball, linear or angular; the change after one step.
struct ForceCase {
  ForceMode mode;
  bool torque;
  float mass;
  float expected;  // speed change along x
};

class PhysicsForces : public ::testing::TestWithParam<ForceCase> {};

// Force and Impulse are divided by the mass, or by the inertia for a torque; Acceleration and
// VelocityChange are not. Force and Acceleration act over the step and carry a factor kDt. So an
// Impulse of 2 changes the speed of a mass of 4 by 0.5 in one step, and as a torque, with inertia
// 0.4, by 5.
TEST_P(PhysicsForces, ApplyInTheNextStepWithTheirMassDependence) {
  const ForceCase& c = GetParam();
  TestScene scene;
  BodyDef def;
  // Gravity would break the exact zero expected on y, and angular drag would take off part of the
  // spin.
  def.useGravity = false;
  def.angularDrag = 0;
  def.mass = c.mass;
  Made ball = scene.ball("ball", {0, 0, 0}, 0.5f, def);
  if (c.torque)
    scene.world.addTorque(ball.body, {2, 0, 0}, c.mode);
  else
    scene.world.addForce(ball.body, {2, 0, 0}, c.mode);
  // Nothing happens before the step.
  EXPECT_EQ(scene.world.velocity(ball.body), Vec3{});
  EXPECT_EQ(scene.world.angularVelocity(ball.body), Vec3{});
  scene.world.step(kDt);
  Vec3 changed =
      c.torque ? scene.world.angularVelocity(ball.body) : scene.world.velocity(ball.body);
  // The tolerance follows the expected value: for 0.5 it is 0.00005, so slow and fast cases are
  // held to the same relative error.
  EXPECT_NEAR(changed.x, c.expected, std::abs(c.expected) * 1e-4f);
  EXPECT_EQ(changed.y, 0.f);
  // Applied once: the next step adds nothing.
  scene.world.step(kDt);
  Vec3 later = c.torque ? scene.world.angularVelocity(ball.body) : scene.world.velocity(ball.body);
  EXPECT_NEAR(later.x, changed.x, std::abs(c.expected) * 1e-4f);
}

// A ball of radius 0.5 has inertia 0.4 m r^2 = 0.1 m.
INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForces,
                         ::testing::Values(ForceCase{ForceMode::Force, false, 0.5f, 2 / 0.5f * kDt},
                                           ForceCase{ForceMode::Force, false, 4.f, 2 / 4.f * kDt},
                                           ForceCase{ForceMode::Acceleration, false, 0.5f, 2 * kDt},
                                           ForceCase{ForceMode::Acceleration, false, 4.f, 2 * kDt},
                                           ForceCase{ForceMode::Impulse, false, 0.5f, 2 / 0.5f},
                                           ForceCase{ForceMode::Impulse, false, 4.f, 2 / 4.f},
                                           ForceCase{ForceMode::VelocityChange, false, 0.5f, 2},
                                           ForceCase{ForceMode::VelocityChange, false, 4.f, 2},
                                           ForceCase{ForceMode::Force, true, 0.5f, 2 / 0.05f * kDt},
                                           ForceCase{ForceMode::Acceleration, true, 4.f, 2 * kDt},
                                           ForceCase{ForceMode::Impulse, true, 4.f, 2 / 0.4f},
                                           ForceCase{ForceMode::VelocityChange, true, 0.5f, 2}));

// A plain TEST can share the name, as the parameterised cases run under Modes/PhysicsForces.
TEST(PhysicsForces, AccumulateUntilTheStep) {
  TestScene scene;
  Made ball = scene.floatingBall("ball", {0, 0, 0});
  scene.world.addForce(ball.body, {1, 0, 0}, ForceMode::VelocityChange);
  scene.world.addForce(ball.body, {0, 0, 3}, ForceMode::VelocityChange);
  // With a step of 1/60 s this adds 1 to x, which with the first push makes 2; z gets its 3
  // separately.
  scene.world.addForce(ball.body, {60, 0, 0}, ForceMode::Acceleration);
  scene.world.step(kDt);
  expectNear(scene.world.velocity(ball.body), {2, 0, 3}, 1e-5f);
}

struct DragCase {
  float drag;
  float dt;
};

class PhysicsDrag : public ::testing::TestWithParam<DragCase> {};

// Runs one second in steps of different length and expects 4 * exp(-drag): about 1.47 for a drag
// of 1, at 30 steps as at 240. Scaling by 1 - drag * dt instead would give about 1.45 at 30 steps,
// outside the tolerance of 0.01.
TEST_P(PhysicsDrag, SpeedDecaysPerSecondWhateverTheStep) {
  TestScene scene;
  BodyDef def;
  def.useGravity = false;
  def.drag = GetParam().drag;
  def.velocity = {4, 0, 0};
  Made ball = scene.ball("ball", {0, 0, 0}, 0.5f, def);
  // Rounded, because 1 / dt in floats may land just under a whole number, and a plain cast would
  // then drop a step.
  const int steps = static_cast<int>(std::lround(1 / GetParam().dt));
  scene.step(steps, GetParam().dt);
  EXPECT_NEAR(scene.world.velocity(ball.body).x, 4 * std::exp(-GetParam().drag), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Steps, PhysicsDrag,
                         ::testing::Values(DragCase{0, 1 / 60.f}, DragCase{1, 1 / 30.f},
                                           DragCase{1, 1 / 240.f}, DragCase{3, 1 / 60.f}));

struct FreezeCase {
  const char* name;
  AxisFlags position, rotation;
  Vec3 push, spin;    // velocity change and angular velocity change
  Vec3 moves, turns;  // 1 where motion is expected, 0 where it must not be
};

class PhysicsFreeze : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(PhysicsFreeze, FrozenAxesStayStill) {
  const FreezeCase& c = GetParam();
  TestScene scene;
  BodyDef def;
  def.freezePosition = c.position;
  def.freezeRotation = c.rotation;
  // A sleeping body reads as still, which would hide whether the freeze or sleep stopped it.
  def.allowSleep = false;
  Made ball = scene.ball("ball", {0, 5, 0}, 0.5f, def);
  scene.world.addForce(ball.body, c.push, ForceMode::VelocityChange);
  scene.world.addTorque(ball.body, c.spin, ForceMode::VelocityChange);
  scene.step(30);
  Vec3 p = scene.world.bodyPose(ball.body).position - Vec3{0, 5, 0};
  Vec3 w = scene.world.angularVelocity(ball.body);
  // A free axis must show clear motion, but a frozen one must be exactly 0, so even slight drift
  // fails.
  auto check = [](float value, float expectMotion, const char* what) {
    if (expectMotion > 0)
      EXPECT_GT(std::abs(value), 0.01f) << what;
    else
      EXPECT_EQ(value, 0.f) << what;
  };
  check(p.x, c.moves.x, "x");
  check(p.y, c.moves.y, "y");
  check(p.z, c.moves.z, "z");
  check(w.x, c.turns.x, "spin x");
  check(w.y, c.turns.y, "spin y");
  check(w.z, c.turns.z, "spin z");
}

// Gravity stays on, so y is expected to move without a push in the rotation cases, while
// PositionYHoldsAgainstGravity expects none.
INSTANTIATE_TEST_SUITE_P(
    Axes, PhysicsFreeze,
    ::testing::Values(
        FreezeCase{"Nothing", {}, {}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        FreezeCase{"PositionX", {true, false, false}, {}, {1, 0, 1}, {}, {0, 1, 1}, {0, 0, 0}},
        FreezeCase{"PositionYHoldsAgainstGravity",
                   {false, true, false},
                   {},
                   {1, 0, 0},
                   {},
                   {1, 0, 0},
                   {0, 0, 0}},
        FreezeCase{"AllPosition", AxisFlags::all(), {}, {1, 1, 1}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        FreezeCase{"RotationX", {}, {true, false, false}, {}, {1, 1, 1}, {0, 1, 0}, {0, 1, 1}},
        FreezeCase{"AllRotation", {}, AxisFlags::all(), {}, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsKinematic, MovedBodyPushesDynamicOnesAndFollowsItsTargets) {
  TestScene scene;
  scene.staticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  BodyDef kinematic;
  kinematic.type = BodyType::Kinematic;
  Made pusher = scene.body("pusher", {-1, 0.5f, 0}, Shape::box({1, 1, 2}), kinematic);
  Made crate = scene.body("crate", {0.6f, 0.5f, 0}, Shape::box({1, 1, 1}));
  scene.step(10);

  // In 120 steps of 1/60 s the pusher goes from x = -1 to 1. Its front face starts at -0.5 and the
  // crate's near face is at 0.1, so the first 0.6 units close the gap and the other 1.4 push.
  for (int i = 1; i <= 120; ++i) {
    Pose target{{-1 + i * kDt, 0.5f, 0}, {}};  // 1 unit/s along x
    scene.world.moveKinematic(pusher.body, target);
    // Until the step the body stays where it was.
    EXPECT_NEAR(scene.world.bodyPose(pusher.body).position.x, -1 + (i - 1) * kDt, 1e-5f);
    scene.world.step(kDt);
    EXPECT_NEAR(scene.world.bodyPose(pusher.body).position.x, target.position.x, 1e-5f);
  }
  // The velocity comes from the moves, though none was set: kDt units per step is 1 unit/s.
  EXPECT_NEAR(scene.world.velocity(pusher.body).x, 1, 1e-3f);
  float crateX = scene.world.bodyPose(crate.body).position.x;
  // Pushed ahead: at least the pusher's travel beyond first contact, never inside the pusher.
  EXPECT_GT(crateX, 1.5f);
  // Two half widths of 0.5 put touching centres 1 apart; 0.97 leaves room for 0.03 of contact
  // overlap.
  EXPECT_GE(crateX - scene.world.bodyPose(pusher.body).position.x, 0.97f);
}

TEST(PhysicsKinematic, KinematicIgnoresForcesAndGravity) {
  TestScene scene;
  BodyDef def;
  def.type = BodyType::Kinematic;
  Made body = scene.ball("k", {0, 3, 0}, 0.5f, def);
  scene.world.addForce(body.body, {100, 0, 0}, ForceMode::VelocityChange);
  // At this speed 30 steps would carry it 2.5 units if the velocity moved it; the check allows no
  // difference at all.
  scene.world.setVelocity(body.body, {5, 0, 0});
  scene.step(30);
  expectNear(scene.world.bodyPose(body.body).position, {0, 3, 0}, 0);
}

TEST(PhysicsTeleport, PoseChangesAtOnceAndMotionGoesOnFromThere) {
  TestScene scene;
  Made ball = scene.floatingBall("ball", {0, 0, 0}, {2, 0, 0});
  scene.step(10);
  Pose there{{10, 3, -4}, Quat::axisAngle({0, 1, 0}, 1.f)};
  // Takes effect before any step: the jump shows at once and does not count as travel, so the
  // speed stays 2 along x.
  scene.world.setBodyPose(ball.body, there);
  Pose now = scene.world.bodyPose(ball.body);
  expectNear(now.position, there.position, 0);
  EXPECT_NEAR(now.rotation.y, there.rotation.y, 1e-6f);
  expectNear(scene.world.velocity(ball.body), {2, 0, 0}, 1e-5f);
  scene.world.step(kDt);
  expectNear(scene.world.bodyPose(ball.body).position, {10 + 2 * kDt, 3, -4}, 1e-4f);
}

TEST(PhysicsTeleport, TeleportedIntoATriggerEntersOnTheNextStep) {
  TestScene scene;
  scene.staticBox("zone", {10, 0, 0}, {2, 2, 2}, true);
  BodyDef def;
  def.useGravity = false;
  Made ball = scene.ball("ball", {0, 0, 0}, 0.5f, def);
  scene.step(200);  // long enough to fall asleep
  // Without this the test would not show that a teleport also gets a sleeping body's contacts
  // looked at again.
  EXPECT_TRUE(scene.world.isSleeping(ball.body));
  scene.world.setBodyPose(ball.body, {{10, 0, 0}, {}});
  EXPECT_THAT(scene.step(), ::testing::ElementsAre("TriggerEnter zone ball"));
}

TEST(PhysicsSleep, RestingBodySleepsAndAForceWakesIt) {
  TestScene scene;
  scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  Made ball = scene.ball("ball", {0, 0.5f, 0});
  BodyDef awake;
  awake.allowSleep = false;
  Made restless = scene.ball("restless", {3, 0.5f, 0}, 0.5f, awake);
  scene.step(240);
  EXPECT_TRUE(scene.world.isSleeping(ball.body));
  EXPECT_FALSE(scene.world.isSleeping(restless.body));
  // A sleeping body on the floor still touches it.
  EXPECT_THAT(scene.step(), ::testing::Contains("CollisionStay floor ball"));
  scene.world.addForce(ball.body, {1, 0, 0}, ForceMode::VelocityChange);
  scene.world.step(kDt);
  EXPECT_FALSE(scene.world.isSleeping(ball.body));
  EXPECT_GT(scene.world.velocity(ball.body).x, 0.5f);
}

TEST(PhysicsBodyType, SwitchingKinematicAndBackKeepsOverlapsAndRestartsFromRest) {
  TestScene scene;
  scene.staticBox("zone", {0, 0, 0}, {10, 10, 10}, true);
  Made ball = scene.ball("ball", {0, 3, 0});
  scene.step(20);
  scene.world.setBodyType(ball.body, BodyType::Kinematic);
  float heldY = scene.world.bodyPose(ball.body).position.y;
  std::vector<std::string> lines = scene.step(20);
  // One line per step: the switch to kinematic neither ends the overlap nor starts it anew.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "TriggerStay zone ball"), 20);
  EXPECT_EQ(scene.world.bodyPose(ball.body).position.y, heldY);
  scene.world.setBodyType(ball.body, BodyType::Dynamic);
  // The ball had been falling for 20 steps; that speed is dropped, so the step below adds just one
  // step of gravity, about -0.16.
  EXPECT_EQ(scene.world.velocity(ball.body), Vec3{});
  lines = scene.step();
  EXPECT_THAT(lines, ::testing::ElementsAre("TriggerStay zone ball"));
  EXPECT_NEAR(scene.world.velocity(ball.body).y, -9.81f * kDt, 1e-4f);
}

TEST(PhysicsBodies, DisabledBodyStandsStillAndTouchesNothing) {
  TestScene scene;
  scene.staticBox("zone", {0, 0, 0}, {4, 4, 4}, true);
  BodyDef def;
  def.enabled = false;
  Made ball = scene.ball("ball", {0, 1, 0}, 0.5f, def);
  EXPECT_THAT(scene.step(10), ::testing::IsEmpty());
  EXPECT_EQ(scene.world.bodyPose(ball.body).position, (Vec3{0, 1, 0}));
  // The ball is inside the zone already, but the overlap is reported only once the body is enabled
  // and a step has run.
  scene.world.setBodyEnabled(ball.body, true);
  EXPECT_THAT(scene.step(), ::testing::ElementsAre("TriggerEnter zone ball"));
  EXPECT_LT(scene.world.bodyPose(ball.body).position.y, 1.f);
}

// Pucks sliding and turning on a box floor: Bullet's plain GJK finds one contact per step for
// a flat cylinder, so a puck free to tip sinks in and can fall through. Either the perturbed
// contacts or a frozen tilt must keep it on the surface.
struct SlideCase {
  const char* name;
  bool perturbedContacts;
  AxisFlags freezeRotation;
};

class PhysicsSliding : public ::testing::TestWithParam<SlideCase> {};

TEST_P(PhysicsSliding, CylinderPucksStayOnTheBoard) {
  WorldSettings settings;
  settings.perturbedContacts = GetParam().perturbedContacts;
  TestScene scene(settings);
  scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  std::vector<BodyId> pucks;
  // Spaced 0.6 apart with a diameter of 0.45, the pucks start clear of one another, and the shared
  // velocity slides them side by side.
  for (int i = 0; i < 10; ++i) {
    BodyDef def;
    def.mass = 0.2f;
    def.allowSleep = false;
    def.freezeRotation = GetParam().freezeRotation;
    pucks.push_back(
        scene.body("puck", {-3.f + 0.6f * i, 0.04f, 0}, Shape::cylinder(0.225f, 0.08f), def).body);
  }
  float lowest = 1;
  for (int s = 0; s < 600; ++s) {
    for (BodyId p : pucks) {
      Vec3 v = scene.world.velocity(p);
      // The direction turns 0.02 rad per step at 1.5 units/s, a circle of radius 1.25 at 60 steps
      // a second. That takes the last puck from x = 2.4 to about 4.9, still on the floor that ends
      // at 5. v.y is kept so that gravity and contacts decide the height.
      scene.world.setVelocity(p, {1.5f * std::sin(s * 0.02f), v.y, 1.5f * std::cos(s * 0.02f)});
    }
    scene.world.step(kDt);
    // The first second is left out, so that settling does not count.
    if (s > 60)
      for (BodyId p : pucks)
        lowest = std::min(lowest, scene.world.bodyPose(p).position.y);
  }
  EXPECT_GT(lowest, 0.025f);  // resting height 0.04; without either remedy it goes below 0
}

INSTANTIATE_TEST_SUITE_P(Remedies, PhysicsSliding,
                         ::testing::Values(SlideCase{"PerturbedContacts", true, {}},
                                           SlideCase{"FrozenTilt", false, {true, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small board in two worlds built alike: same inputs, same bits out.
std::vector<std::string> runBoard(std::vector<Pose>& poses) {
  TestScene scene;
  scene.staticBox("floor", {0, -0.5f, 0}, {6, 1, 10});
  scene.staticBox("wallL", {-1.8f, 0.5f, 0}, {2.4f, 1, 0.2f});  // the gap is x in -0.6..0.6
  scene.staticBox("wallR", {1.8f, 0.5f, 0}, {2.4f, 1, 0.2f});
  scene.staticBox("back", {0, 0.5f, 5.1f}, {6, 1, 0.2f});
  scene.staticBox("front", {0, 0.5f, -5.1f}, {6, 1, 0.2f});
  scene.staticBox("left", {-3.1f, 0.5f, 0}, {0.2f, 1, 10});
  scene.staticBox("right", {3.1f, 0.5f, 0}, {0.2f, 1, 10});
  // The two trigger halves meet at z = 0, in line with the gap between the walls.
  scene.staticBox("near", {0, 0.5f, -2.5f}, {6, 1, 5}, true);
  scene.staticBox("far", {0, 0.5f, 2.5f}, {6, 1, 5}, true);
  std::vector<BodyId> pucks;
  for (int i = 0; i < 6; ++i) {
    BodyDef def;
    // Puck 3 gets no sideways speed and starts at x = 0, so it heads straight for the gap at 6
    // units/s and gives the far entry the test looks for.
    def.velocity = {0.4f * (i - 3), 0, 3.f + i};
    pucks.push_back(scene
                        .body("puck" + std::to_string(i), {-2.4f + 0.8f * i, 0.05f, -3},
                              Shape::cylinder(0.225f, 0.08f), def)
                        .body);
  }
  std::vector<std::string> lines = scene.step(300);
  for (BodyId p : pucks)
    poses.push_back(scene.world.bodyPose(p));
  return lines;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameBits) {
  std::vector<Pose> first, second;
  std::vector<std::string> a = runBoard(first);
  std::vector<std::string> b = runBoard(second);
  EXPECT_EQ(a, b);
  // Stops here on a mismatch, since the loop indexes both lists by the first one's size.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i], second[i]) << "puck " << i;
  EXPECT_THAT(a, ::testing::Contains("TriggerEnter far puck3"));  // the run did something
}

TEST(PhysicsBadInput, RefusedOrCorrectedWithoutHarm) {
  TestScene scene;
  BodyDef def;
  def.mass = -2;
  def.pose.position = {kNaN, 0, 0};
  def.drag = kNaN;
  Made ball = scene.ball("ball", {0, 0, 0}, 0.5f, def);  // the scene sets a finite position
  // A negative mass becomes 1 and a NaN drag 0; the body is still made.
  EXPECT_EQ(scene.world.mass(ball.body), 1.f);
  EXPECT_EQ(scene.world.drag(ball.body), 0.f);

  scene.world.setBodyPose(ball.body, {{kNaN, 1, 1}, {}});
  // Four zeros are no rotation, so the whole pose is refused, its valid position included.
  scene.world.setBodyPose(ball.body, {{1, 1, 1}, {0, 0, 0, 0}});
  EXPECT_EQ(scene.world.bodyPose(ball.body).position, Vec3{});
  scene.world.addForce(ball.body, {kNaN, 0, 0}, ForceMode::Impulse);
  scene.world.setVelocity(ball.body, {0, kNaN, 0});
  scene.world.step(kDt);
  EXPECT_TRUE(finite(scene.world.velocity(ball.body)));

  std::uint64_t steps = scene.world.stepCount();
  scene.world.step(0);
  scene.world.step(-1);
  scene.world.step(kNaN);
  // Steps of zero, negative or NaN length are not counted.
  EXPECT_EQ(scene.world.stepCount(), steps);

  ColliderDef bad;
  bad.shape = Shape::box({-1, kNaN, 0});
  bad.layer = 40;
  ColliderId c = scene.world.createCollider(bad);
  ASSERT_TRUE(scene.world.isValid(c));
  // A collider with bad values is made all the same: layer 40 falls back to 0 and the width of -1
  // becomes positive.
  EXPECT_EQ(scene.world.colliderLayer(c), 0);
  EXPECT_GT(scene.world.colliderShape(c).size.x, 0.f);

  BodyId gone = ball.body;
  scene.world.destroyBody(gone);
  EXPECT_FALSE(scene.world.isValid(gone));
  EXPECT_FALSE(scene.world.isValid(ball.collider));
  // A stale id reads as zero velocity; a write and a second destroy must pass without harm.
  EXPECT_EQ(scene.world.velocity(gone), Vec3{});
  scene.world.setVelocity(gone, {1, 0, 0});
  scene.world.destroyBody(gone);
  EXPECT_TRUE(scene.world.createCollider(ColliderDef{}, gone).empty());
  EXPECT_TRUE(scene.world.createDriveJoint({}).empty());
  BodyId fresh = scene.world.createBody({});
  EXPECT_NE(fresh, gone);  // a reused slot gets a new generation
  DriveJointDef self;
  self.body = fresh;
  self.connectedBody = fresh;
  // A joint from a body to itself is turned down with an empty id, like the one without bodies
  // above.
  EXPECT_TRUE(scene.world.createDriveJoint(self).empty());
  scene.world.step(kDt);
}

}  // namespace
}  // namespace engine::physics
