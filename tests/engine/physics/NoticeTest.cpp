// Trigger and collision notices: order, once-only enter and exit, stays every step, exits on
// disable and removal, who may notice whom, layers.
#include "tests/engine/physics/TestScene.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::physics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Made;
using testing::TestScene;
using ::testing::UnorderedElementsAre;

std::vector<std::vector<std::string>> stepEach(TestScene& scene, int steps) {
  std::vector<std::vector<std::string>> perStep;
  for (int i = 0; i < steps; ++i)
    perStep.push_back(scene.step());
  return perStep;
}

TEST(PhysicsNotices, TriggerEntersOnceStaysEveryStepAndExitsOnce) {
  TestScene scene;
  scene.staticBox("zone", {0, 0, 0}, {2, 2, 2}, true);
  scene.floatingBall("ball", {-3, 0, 0}, {3, 0, 0}, 0.25f);

  auto perStep = stepEach(scene, 150);
  int enterStep = -1, exitStep = -1;
  for (int i = 0; i < static_cast<int>(perStep.size()); ++i) {
    for (const std::string& line : perStep[i]) {
      if (line == "TriggerEnter zone ball") {
        EXPECT_EQ(enterStep, -1) << "second enter at step " << i;
        enterStep = i;
      } else if (line == "TriggerExit zone ball") {
        EXPECT_EQ(exitStep, -1) << "second exit at step " << i;
        exitStep = i;
      }
    }
  }
  ASSERT_GE(enterStep, 0);
  ASSERT_GT(exitStep, enterStep);
  for (int i = 0; i < static_cast<int>(perStep.size()); ++i) {
    if (i == enterStep)
      EXPECT_THAT(perStep[i], ElementsAre("TriggerEnter zone ball"));
    else if (i > enterStep && i < exitStep)
      EXPECT_THAT(perStep[i], ElementsAre("TriggerStay zone ball")) << "step " << i;
    else if (i == exitStep)
      EXPECT_THAT(perStep[i], ElementsAre("TriggerExit zone ball"));
    else
      EXPECT_THAT(perStep[i], IsEmpty()) << "step " << i;
  }
  // The ball (0.5 across) crosses 2 units of zone plus its own size at 3 units/s: the overlap
  // ends when the shapes part, not later when their bounding boxes do.
  EXPECT_NEAR(exitStep - enterStep, 2.5 / 3.0 * 60, 1);
}

TEST(PhysicsNotices, CollisionRecordNamesBothSidesWithPointsNormalAndImpactSpeed) {
  TestScene scene;
  scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  testing::Made ball = scene.ball("ball", {0, 1.5f, 0}, 0.5f);  // falls 1 unit

  int step = scene.stepUntil("CollisionEnter floor ball", 120);
  ASSERT_GT(step, 0);
  const Notice& n = scene.world.notices().back();
  ASSERT_EQ(n.type, NoticeType::CollisionEnter);
  // The floor was made first, so it is a; the normal points from the ball to the floor.
  EXPECT_EQ(scene.nameOf(n.a.colliderData), "floor");
  EXPECT_TRUE(n.a.body.empty());
  EXPECT_FALSE(n.b.body.empty());
  ASSERT_GE(n.pointCount, 1u);
  const ContactPoint& p = scene.world.contactPoints()[n.firstPoint];
  EXPECT_NEAR(p.normal.y, -1, 1e-3);
  EXPECT_NEAR(p.point.y, 0, 0.08);  // within a step's fall (4.4 units/s at 1/60 s)
  EXPECT_NEAR(p.point.x, 0, 0.02);
  // Floor velocity minus ball velocity: the ball came down at about sqrt(2 g h).
  EXPECT_NEAR(n.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.f), 0.3);
  EXPECT_LT(n.impulse.y, 0);  // the floor is pushed down

  EXPECT_THAT(scene.step(3), ElementsAre("CollisionStay floor ball", "CollisionStay floor ball",
                                         "CollisionStay floor ball"));
  // Lift the ball away: one exit.
  scene.world.setBodyPose(ball.body, {{0, 5, 0}, {}});
  EXPECT_THAT(scene.step(), ElementsAre("CollisionExit floor ball"));
  EXPECT_THAT(scene.step(), IsEmpty());
}

// A resting ball inside a trigger zone on a floor, then one way of ending its overlaps. The
// exits come with the next step, once, and later steps are quiet.
struct EndCase {
  const char* name;
  std::function<void(PhysicsWorld&, const testing::Made& ball, ColliderId zone, ColliderId floor)>
      end;
  std::vector<std::string> exits;
  bool destroysBall;  // the exit carries stale ball handles
};

class PhysicsNoticeEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(PhysicsNoticeEnd, EndsOverlapsWithExitsInTheNextDelivery) {
  const EndCase& c = GetParam();
  TestScene scene;
  ColliderId floor = scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  ColliderId zone = scene.staticBox("zone", {0, 1, 0}, {4, 2, 4}, true);
  BodyDef def;
  def.allowSleep = false;
  testing::Made ball = scene.ball("ball", {0, 0.5f, 0}, 0.5f, def);
  EXPECT_THAT(scene.step(2),
              UnorderedElementsAre("TriggerEnter zone ball", "CollisionEnter floor ball",
                                   "TriggerStay zone ball", "CollisionStay floor ball"));
  scene.world.step(TestScene::kStep);
  // End the overlaps while the world's notices are being read, as a notice handler would.
  for (const Notice& n : scene.world.notices()) {
    if (n.type == NoticeType::TriggerStay) c.end(scene.world, ball, zone, floor);
  }
  scene.world.step(TestScene::kStep);
  std::vector<std::string> lines;
  for (const Notice& n : scene.world.notices()) {
    lines.push_back(scene.line(n));
    if (n.type != NoticeType::TriggerExit && n.type != NoticeType::CollisionExit) continue;
    if (c.destroysBall) {
      EXPECT_FALSE(scene.world.isValid(n.b.collider));
    }
    EXPECT_EQ(scene.nameOf(n.b.bodyData), "ball");
  }
  // Exactly the ended pairs exit; overlaps that were not ended go on as before.
  std::vector<std::string> exits;
  for (const std::string& l : lines)
    if (l.find("Exit") != std::string::npos) exits.push_back(l);
  EXPECT_THAT(exits, ::testing::UnorderedElementsAreArray(c.exits));
  // The ended pairs stay quiet afterwards (a pair of another kind may begin, as when the zone
  // turns solid around the ball).
  for (const std::string& l : scene.step(3)) {
    for (const std::string& exit : c.exits) {
      std::string pair = exit.substr(exit.find(' '));
      std::string kind = exit.substr(0, exit.find("Exit"));
      EXPECT_NE(l, kind + "Stay" + pair);
      EXPECT_NE(l, kind + "Enter" + pair);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsNoticeEnd,
    ::testing::Values(EndCase{"DisableBallCollider",
                              [](PhysicsWorld& w, const testing::Made& b, ColliderId, ColliderId) {
                                w.setColliderEnabled(b.collider, false);
                              },
                              {"TriggerExit zone ball", "CollisionExit floor ball"},
                              false},
                      EndCase{"DestroyBallCollider",
                              [](PhysicsWorld& w, const testing::Made& b, ColliderId, ColliderId) {
                                w.destroyCollider(b.collider);
                              },
                              {"TriggerExit zone ball", "CollisionExit floor ball"},
                              true},
                      EndCase{"DisableBody",
                              [](PhysicsWorld& w, const testing::Made& b, ColliderId, ColliderId) {
                                w.setBodyEnabled(b.body, false);
                              },
                              {"TriggerExit zone ball", "CollisionExit floor ball"},
                              false},
                      EndCase{"DestroyBody",
                              [](PhysicsWorld& w, const testing::Made& b, ColliderId, ColliderId) {
                                w.destroyBody(b.body);
                              },
                              {"TriggerExit zone ball", "CollisionExit floor ball"},
                              true},
                      EndCase{"DisableZone",
                              [](PhysicsWorld& w, const testing::Made&, ColliderId zone,
                                 ColliderId) { w.setColliderEnabled(zone, false); },
                              {"TriggerExit zone ball"},
                              false},
                      EndCase{"DestroyFloor",
                              [](PhysicsWorld& w, const testing::Made&, ColliderId,
                                 ColliderId floor) { w.destroyCollider(floor); },
                              {"CollisionExit floor ball"},
                              false},
                      EndCase{"ZoneStopsBeingATrigger",
                              [](PhysicsWorld& w, const testing::Made&, ColliderId zone,
                                 ColliderId) { w.setColliderTrigger(zone, false); },
                              {"TriggerExit zone ball"},
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

// Colliders changed after they were made behave as if made that way.
TEST(PhysicsColliderChanges, ZoneTurnedTriggerLetsTheBallThrough) {
  TestScene scene;
  ColliderId zone = scene.staticBox("zone", {0, 0, 0}, {2, 2, 2});
  scene.world.setColliderTrigger(zone, true);
  scene.ball("ball", {0, 3, 0}, 0.25f);
  std::vector<std::string> lines = scene.step(90);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "TriggerEnter zone ball");
  EXPECT_EQ(lines.back(), "TriggerExit zone ball");
}

TEST(PhysicsColliderChanges, BodyColliderTurnedTriggerAndResized) {
  TestScene scene;
  scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  Made ball = scene.ball("ball", {0, 2, 0}, 0.5f);
  scene.world.setColliderShape(ball.collider, Shape::sphere(0.25f));
  scene.step(90);
  EXPECT_NEAR(scene.world.bodyPose(ball.body).position.y, 0.25f, 0.02f);
  // As a trigger it no longer rests on the floor; it reports the overlap and falls through.
  scene.world.setColliderTrigger(ball.collider, true);
  std::vector<std::string> lines = scene.step(60);
  EXPECT_EQ(lines.front(), "CollisionExit floor ball");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "TriggerEnter ball floor"), lines.end());
  EXPECT_LT(scene.world.bodyPose(ball.body).position.y, -1.f);
}

// Two sleeping objects are never re-tested by Bullet; a static collider that is made, moved or
// reshaped next to a sleeping body must still be noticed.
TEST(PhysicsColliderChanges, StaticZoneMovedOverASleepingBall) {
  TestScene scene;
  scene.staticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  Made ball = scene.ball("ball", {0, 0.5f, 0});
  scene.step(240);
  ASSERT_TRUE(scene.world.isSleeping(ball.body));
  ColliderId zone = scene.staticBox("zone", {0, 1, 0}, {3, 3, 3}, true);
  EXPECT_THAT(scene.step(), ::testing::Contains("TriggerEnter zone ball"));
  scene.world.setColliderPose(zone, {{1.5f, 1, 0}, {}});  // the ball sits on its edge now
  EXPECT_THAT(scene.step(), ::testing::Contains("TriggerStay zone ball"));
  scene.world.setColliderShape(zone, Shape::box({1, 3, 3}));  // now clear of the ball
  EXPECT_THAT(scene.step(), ::testing::Contains("TriggerExit zone ball"));
  EXPECT_TRUE(scene.world.isSleeping(ball.body));
}

TEST(PhysicsNotices, ReenabledColliderEntersAgain) {
  TestScene scene;
  scene.staticBox("zone", {0, 0, 0}, {4, 4, 4}, true);
  testing::Made ball = scene.floatingBall("ball", {0, 0, 0});
  EXPECT_THAT(scene.step(), ElementsAre("TriggerEnter zone ball"));
  scene.world.setColliderEnabled(ball.collider, false);
  scene.world.setColliderEnabled(ball.collider, true);
  EXPECT_THAT(scene.step(), ElementsAre("TriggerExit zone ball", "TriggerEnter zone ball"));
  EXPECT_THAT(scene.step(), ElementsAre("TriggerStay zone ball"));
}

// Who notices a trigger: a rigid body of either kind on one side; two static colliders never.
struct WhoCase {
  const char* name;
  std::function<void(TestScene&)> make;
  std::vector<std::string> firstStep;
};

class PhysicsNoticeWho : public ::testing::TestWithParam<WhoCase> {};

TEST_P(PhysicsNoticeWho, FirstStepNotices) {
  TestScene scene;
  scene.staticBox("zone", {0, 0, 0}, {4, 4, 4}, true);
  GetParam().make(scene);
  EXPECT_THAT(scene.step(), ::testing::UnorderedElementsAreArray(GetParam().firstStep));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsNoticeWho,
                         ::testing::Values(WhoCase{"StaticInStaticTrigger",
                                                   [](TestScene& s) {
                                                     s.staticBox("rock", {0, 0, 0}, {1, 1, 1});
                                                   },
                                                   {}},
                                           WhoCase{
                                               "StaticTriggerInStaticTrigger",
                                               [](TestScene& s) {
                                                 s.staticBox("other", {0, 0, 0}, {1, 1, 1}, true);
                                               },
                                               {}},
                                           WhoCase{"DynamicBody",
                                                   [](TestScene& s) {
                                                     s.floatingBall("ball", {0, 0, 0});
                                                   },
                                                   {"TriggerEnter zone ball"}},
                                           WhoCase{"KinematicBody",
                                                   [](TestScene& s) {
                                                     BodyDef def;
                                                     def.type = BodyType::Kinematic;
                                                     s.ball("ball", {0, 0, 0}, 0.5f, def);
                                                   },
                                                   {"TriggerEnter zone ball"}},
                                           WhoCase{"KinematicTouchingStaticSolid",
                                                   [](TestScene& s) {
                                                     s.staticBox("rock", {0, 0, 0}, {1, 1, 1});
                                                     BodyDef def;
                                                     def.type = BodyType::Kinematic;
                                                     // Overlaps the rock; kinematic against static
                                                     // makes no contact.
                                                     s.ball("ball", {0.5f, 0, 0}, 0.5f, def);
                                                   },
                                                   {"TriggerEnter zone ball"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Layers: the ball falls onto the floor and through the zone; the matrix decides what meets.
struct LayerCase {
  const char* name;
  int ball, floor, zone;
  std::vector<std::pair<int, int>> apart;  // layer pairs set not to collide
  bool landsOnFloor;
  bool seesZone;
};

class PhysicsLayers : public ::testing::TestWithParam<LayerCase> {};

TEST_P(PhysicsLayers, MatrixFiltersContactsAndTriggers) {
  const LayerCase& c = GetParam();
  TestScene scene;
  for (auto [a, b] : c.apart)
    scene.world.setLayersCollide(a, b, false);
  scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10}, false, c.floor);
  scene.staticBox("zone", {0, 2, 0}, {4, 1, 4}, true, c.zone);
  testing::Made ball = scene.ball("ball", {0, 4, 0}, 0.5f);
  scene.world.setColliderLayer(ball.collider, c.ball);

  std::vector<std::string> lines = scene.step(120);
  auto has = [&](const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  };
  EXPECT_EQ(has("CollisionEnter floor ball"), c.landsOnFloor);
  EXPECT_EQ(has("TriggerEnter zone ball"), c.seesZone);
  EXPECT_EQ(has("TriggerExit zone ball"), c.seesZone);
  float y = scene.world.bodyPose(ball.body).position.y;
  if (c.landsOnFloor)
    EXPECT_NEAR(y, 0.5f, 0.05f);
  else
    EXPECT_LT(y, -1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, PhysicsLayers,
    ::testing::Values(LayerCase{"AllCollideByDefault", 9, 0, 2, {}, true, true},
                      LayerCase{"FloorApart", 9, 0, 2, {{9, 0}}, false, true},
                      LayerCase{"ZoneApart", 9, 0, 2, {{2, 9}}, true, false},
                      LayerCase{"OtherPairApartOnly", 9, 0, 2, {{0, 2}, {3, 9}}, true, true},
                      LayerCase{"SameLayerApart", 5, 5, 5, {{5, 5}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsLayers, SeparatingLayersWhileTouchingEndsTheContact) {
  TestScene scene;
  scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10}, false, 0);
  testing::Made ball = scene.ball("ball", {0, 0.5f, 0});
  scene.world.setColliderLayer(ball.collider, 9);
  EXPECT_THAT(scene.step(), ElementsAre("CollisionEnter floor ball"));
  scene.world.setLayersCollide(0, 9, false);
  EXPECT_THAT(scene.step(), ElementsAre("CollisionExit floor ball"));
  EXPECT_THAT(scene.step(), IsEmpty());
}

TEST(PhysicsCompound, NoticesNameTheChildColliderAndHonourItsLayer) {
  TestScene scene;
  scene.world.setLayersCollide(0, 2, false);
  scene.staticBox("floor", {0, -0.5f, 0}, {10, 1, 10}, false, 0);
  BodyDef def;
  def.pose.position = {0, 1, 0};
  BodyId body = scene.world.createBody(def);
  ColliderDef left;
  left.shape = Shape::sphere(0.3f);
  left.pose.position = {-1, 0, 0};
  left.layer = 1;
  left.userData = scene.tag("left");
  ColliderDef right = left;
  right.pose.position = {1, 0, 0};
  right.layer = 2;
  right.userData = scene.tag("right");
  scene.world.createCollider(left, body);
  scene.world.createCollider(right, body);

  std::vector<std::string> lines = scene.step(120);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CollisionEnter floor left"), lines.end());
  for (const std::string& l : lines)
    EXPECT_EQ(l.find("right"), std::string::npos) << l;
  // Resting on its left sphere only, the body has tipped: the right sphere sank into the floor.
  Pose pose = scene.world.bodyPose(body);
  EXPECT_LT((pose.position + pose.rotation * Vec3{1, 0, 0}).y, 0.f);
}

TEST(PhysicsCompound, TriggerOnABodyMovesWithIt) {
  TestScene scene;
  scene.staticBox("post", {3, 0, 0}, {1, 4, 4});
  BodyDef def;
  def.useGravity = false;
  def.allowSleep = false;
  def.velocity = {2, 0, 0};
  testing::Made made = scene.body("core", {0, 0, 0}, Shape::sphere(0.25f), def);
  ColliderDef aura;
  aura.shape = Shape::sphere(1.f);
  aura.isTrigger = true;
  aura.userData = scene.tag("aura");
  scene.world.createCollider(aura, made.body);

  int auraStep = scene.stepUntil("TriggerEnter aura post", 120);
  ASSERT_GT(auraStep, 0);
  // The aura reaches the post (x = 2.5) when the body is at 1.5: 0.75 s in.
  EXPECT_NEAR(auraStep, 45, 3);
  int coreStep = scene.stepUntil("CollisionEnter post core", 120);
  ASSERT_GT(coreStep, 0);
  EXPECT_NEAR(auraStep + coreStep, 67, 3);  // core reaches 2.25
}

}  // namespace
}  // namespace engine::physics
