// Ray casts: nearest hit by layer mask, length and trigger choice; all hits in order.
#include "tests/engine/physics/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace engine::physics {
namespace {

using testing::TestScene;

// Along +x from (0, 0.5, 0): box "near" (layer 1) from x 1.5, trigger "zone" (layer 3) from 3,
// box "far" (layer 2) from 4.5; the floor (layer 0) lies below the ray.
class RaycastBoard {
 public:
  RaycastBoard() {
    scene.staticBox("floor", {0, -0.5f, 0}, {20, 1, 20}, false, 0);
    // Kept because one test moves this box out of the ray's way. The other boxes stay where they
    // are, so their ids are dropped.
    nearBox = scene.staticBox("near", {2, 0.5f, 0}, {1, 1, 1}, false, 1);
    scene.staticBox("zone", {3.5f, 0.5f, 0}, {1, 1, 1}, true, 3);
    scene.staticBox("far", {5, 0.5f, 0}, {1, 1, 1}, false, 2);
  }
  TestScene scene;
  ColliderId nearBox;
};

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. When expected is null the test returns before it reads distance or
// normal, so such rows fill them with 0 and {}.
struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  std::uint32_t mask;
  bool hitTriggers;
  const char* expected;  // nullptr: no hit
  float distance;
  Vec3 normal;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kAll = ~0u;
// The layer must be 0 to 31, since a wider shift of a 32-bit value is undefined. For example, kAll
// & ~bit(1) is 0xFFFFFFFD: every layer but that of "near".
constexpr std::uint32_t bit(int layer) {
  return 1u << layer;
}

class PhysicsRaycast : public ::testing::TestWithParam<RayCase> {};

TEST_P(PhysicsRaycast, NearestHit) {
  const RayCase& c = GetParam();
  RaycastBoard board;
  RaycastQuery q;
  q.origin = c.origin;
  q.direction = c.direction;
  q.maxDistance = c.maxDistance;
  q.layerMask = c.mask;
  q.hitTriggers = c.hitTriggers;
  std::optional<RaycastHit> hit = board.scene.world.raycast(q);
  if (!c.expected) {
    // The streamed part runs only when the expectation fails, that is when hit holds a value, so
    // reading through it here is sound on a passing run too.
    EXPECT_FALSE(hit.has_value()) << board.scene.nameOf(hit->collider.colliderData);
    return;
  }
  // ASSERT, not EXPECT: it leaves the test here, before the lines below read an empty optional.
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(board.scene.nameOf(hit->collider.colliderData), c.expected);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3f);
  EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-3f);
  // Distance is measured in world units along the normalized direction, not in multiples of it.
  // With direction {7, 0, 0} and distance 1.5 the point is x 1.5; without normalized() it would be
  // 10.5. Rows with a zero direction have returned by now.
  Vec3 expectedPoint = c.origin + c.direction.normalized() * c.distance;
  EXPECT_NEAR(hit->point.x, expectedPoint.x, 1e-3f);
  EXPECT_NEAR(hit->point.y, expectedPoint.y, 1e-3f);
}

// Lengths 1.4 and 1.51 sit on either side of the near face at 1.5. "PointingAway" starts at x 6,
// beyond the far box, which ends at 5.5. "Down" starts 0.5 above the floor, whose top is y 0. Zero
// direction, empty mask and negative length must give no hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRaycast,
    ::testing::Values(
        RayCase{"Nearest", {0, 0.5f, 0}, {1, 0, 0}, kInf, kAll, true, "near", 1.5f, {-1, 0, 0}},
        RayCase{"UnitLengthNotNeeded",
                {0, 0.5f, 0},
                {7, 0, 0},
                kInf,
                kAll,
                true,
                "near",
                1.5f,
                {-1, 0, 0}},
        RayCase{"MaskSkipsNear",
                {0, 0.5f, 0},
                {1, 0, 0},
                kInf,
                kAll & ~bit(1),
                true,
                "zone",
                3,
                {-1, 0, 0}},
        RayCase{"MaskSkipsNearNoTriggers",
                {0, 0.5f, 0},
                {1, 0, 0},
                kInf,
                kAll & ~bit(1),
                false,
                "far",
                4.5f,
                {-1, 0, 0}},
        RayCase{
            "OnlyFarLayer", {0, 0.5f, 0}, {1, 0, 0}, kInf, bit(2), true, "far", 4.5f, {-1, 0, 0}},
        RayCase{"TooShort", {0, 0.5f, 0}, {1, 0, 0}, 1.4f, kAll, true, nullptr, 0, {}},
        RayCase{
            "JustLongEnough", {0, 0.5f, 0}, {1, 0, 0}, 1.51f, kAll, true, "near", 1.5f, {-1, 0, 0}},
        RayCase{"EmptyMask", {0, 0.5f, 0}, {1, 0, 0}, kInf, 0, true, nullptr, 0, {}},
        RayCase{"Down", {0, 0.5f, 0}, {0, -1, 0}, kInf, kAll, true, "floor", 0.5f, {0, 1, 0}},
        RayCase{"ZeroDirection", {0, 0.5f, 0}, {0, 0, 0}, kInf, kAll, true, nullptr, 0, {}},
        RayCase{"PointingAway", {6, 0.5f, 0}, {1, 0, 0}, kInf, kAll, true, nullptr, 0, {}},
        RayCase{"NegativeLength", {0, 0.5f, 0}, {1, 0, 0}, -1, kAll, true, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsRaycastAll, ReturnsEveryCrossedColliderNearestFirst) {
  RaycastBoard board;
  RaycastQuery q;
  q.origin = {0, 0.5f, 0};
  q.direction = {1, 0, 0};
  // Starts with three default hits, so a call that appended instead of replacing would leave six
  // entries and break the name list below.
  std::vector<RaycastHit> hits(3);  // cleared first
  ASSERT_EQ(board.scene.world.raycastAll(q, hits), 3u);
  std::vector<std::string> names;
  for (const RaycastHit& h : hits)
    names.push_back(board.scene.nameOf(h.collider.colliderData));
  EXPECT_THAT(names, ::testing::ElementsAre("near", "zone", "far"));
  EXPECT_NEAR(hits[1].distance, 3, 1e-3f);

  // Both limits matter: without triggers "zone" at 3 drops out, and length 4 stops short of "far"
  // at 4.5, which leaves "near" at 1.5.
  q.hitTriggers = false;
  q.maxDistance = 4;
  ASSERT_EQ(board.scene.world.raycastAll(q, hits), 1u);
  EXPECT_EQ(board.scene.nameOf(hits[0].collider.colliderData), "near");
}

TEST(PhysicsRaycast, SeesMovedCollidersAtOnce) {
  RaycastBoard board;
  // The near box now spans x 9.5 to 10.5, behind the others. No step runs before the cast, so the
  // query itself must see the new pose. The expected "zone" also relies on triggers being hit by
  // default.
  board.scene.world.setColliderPose(board.nearBox, {{10, 0.5f, 0}, {}});
  RaycastQuery q;
  q.origin = {0, 0.5f, 0};
  q.direction = {1, 0, 0};
  std::optional<RaycastHit> hit = board.scene.world.raycast(q);
  ASSERT_TRUE(hit);
  EXPECT_EQ(board.scene.nameOf(hit->collider.colliderData), "zone");

  testing::Made ball = board.scene.floatingBall("ball", {0, 0.5f, 5});
  // The ball is made at z 5, off the ray, and then moved onto it. With radius 0.5 and centre x 1
  // its surface is met at 0.5, ahead of "zone". Moving the body must carry its collider along.
  board.scene.world.setBodyPose(ball.body, {{1, 0.5f, 0}, {}});
  hit = board.scene.world.raycast(q);
  ASSERT_TRUE(hit);
  EXPECT_EQ(board.scene.nameOf(hit->collider.colliderData), "ball");
  EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);
  EXPECT_EQ(hit->collider.body, ball.body);
}

TEST(PhysicsRaycast, CompoundChildrenAreHitByTheirOwnLayer) {
  TestScene scene;
  BodyDef def;
  def.useGravity = false;
  BodyId body = scene.world.createBody(def);
  ColliderDef front;
  front.shape = Shape::sphere(0.5f);
  front.pose.position = {2, 0, 0};
  front.layer = 4;
  front.userData = scene.tag("front");
  // Copies the shape and everything else set so far, so pose, layer and user data must be replaced
  // after this line.
  ColliderDef back = front;
  back.pose.position = {4, 0, 0};
  back.layer = 5;
  back.userData = scene.tag("back");
  scene.world.createCollider(front, body);
  scene.world.createCollider(back, body);

  RaycastQuery q;
  q.direction = {1, 0, 0};
  // The mask is checked against each collider, not the body: "front" on layer 4 is passed over
  // although both share one body. "back" is centred at x 4 with radius 0.5, hence 3.5 from the
  // query's default origin.
  q.layerMask = bit(5);
  std::optional<RaycastHit> hit = scene.world.raycast(q);
  ASSERT_TRUE(hit);
  EXPECT_EQ(scene.nameOf(hit->collider.colliderData), "back");
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
  q.layerMask = kAll;
  hit = scene.world.raycast(q);
  ASSERT_TRUE(hit);
  EXPECT_EQ(scene.nameOf(hit->collider.colliderData), "front");
}

}  // namespace
}  // namespace engine::physics
