// Moving board pieces: waypoint obstacles (order, halts, looping, the head start) and the gap
// walls whose widths sweep back and forth, also as the physics feels them.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/match/MoveAction.h"
#include "game/match/MoveWalls.h"
#include "tests/support/Headless.h"

#include <vector>

namespace {

using engine::Vec3;

class Obstacles : public testing_support::Headless {
 public:
  // An inactive obstacle whose MoveAction starts once the object is activated.
  MoveAction& obstacle(std::vector<Vec3> points, bool loop, float speed = 2, float halt = 0) {
    engine::SceneObject& o = object("obstacle");
    o.setActive(false);
    auto& move = o.addComponent<MoveAction>();
    for (Vec3 p : points) {
      MoveAction::MoveParameters leg;
      leg.moveSpeed.ConstantValue = speed;
      leg.haltTime.ConstantValue = halt;
      leg.targetPoint = p;
      move.moveParameters.push_back(leg);
    }
    move.isLoopable = loop;
    return move;
  }

  // Runs frames and records where the obstacle was each time it arrived at a waypoint.
  std::vector<Vec3> arrivals(MoveAction& move, int frames) {
    std::vector<Vec3> out;
    bool wasMoving = move.isMoving;
    for (int i = 0; i < frames; ++i) {
      step();
      if (wasMoving && !move.isMoving) out.push_back(move.transform().localPosition());
      wasMoving = move.isMoving;
    }
    return out;
  }
};

TEST_F(Obstacles, ANonLoopingObstacleVisitsEveryWaypointInOrderAndRestsOnTheLast) {
  MoveAction& move = obstacle({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}}, false);
  move.offset = {0, 0.5f, 0};
  move.sceneObject().setActive(true);
  step();  // starts on the first waypoint and arrives there at once
  EXPECT_EQ(move.transform().localPosition(), (Vec3{0, 0.5f, 0}));
  const std::vector<Vec3> visited = arrivals(move, 600);
  EXPECT_EQ(visited, (std::vector<Vec3>{{2, 0.5f, 0}, {2, 0.5f, 2}}));
  EXPECT_FALSE(move.enabled());
  EXPECT_EQ(move.transform().localPosition(), (Vec3{2, 0.5f, 2}));
}

TEST_F(Obstacles, ALoopingObstacleStartsAgainAtTheFirstWaypoint) {
  MoveAction& move = obstacle({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, true);
  move.sceneObject().setActive(true);
  const std::vector<Vec3> visited = arrivals(move, 900);
  ASSERT_GE(visited.size(), 6u);
  EXPECT_EQ(std::vector<Vec3>(visited.begin(), visited.begin() + 6),
            (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}));
  EXPECT_TRUE(move.enabled());
}

TEST_F(Obstacles, EachLegEasesInAndHaltsBeforeItsWaypointIsApproached) {
  auto& halt = rt().assets().create<Kestrune::Attributes::FloatVariable>("halt");
  halt.Value = 1;
  MoveAction& move = obstacle({{0, 0, 0}, {1, 0, 0}}, true, 6);
  move.moveParameters[1].haltTime.UseConstant = false;
  move.moveParameters[1].haltTime.Variable = &halt;
  move.updateFromStart = true;
  move.sceneObject().setActive(true);
  step();
  // The head start: on the first waypoint, approaching the second with no halt.
  EXPECT_EQ(move.currentIndex, 1);
  EXPECT_EQ(move.currentTarget(), (Vec3{1, 0, 0}));
  // The fraction grows by 6/60 a frame and applies to what is left: 0.1, then 0.2 of the rest.
  EXPECT_NEAR(move.transform().localPosition().x, 0.1f, 1e-5f);
  step();
  EXPECT_NEAR(move.transform().localPosition().x, 0.1f + 0.9f * 0.2f, 1e-5f);
  while (move.isMoving)
    step();
  EXPECT_EQ(move.transform().localPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(move.currentTarget(), (Vec3{0, 0, 0}));
  // The leg back to waypoint 0 halts for waypoint 0's halt time (a constant 0 here): one frame.
  step();
  EXPECT_TRUE(move.isMoving);
  while (move.isMoving)
    step();
  // The next leg, towards waypoint 1, halts for its variable's second.
  advance(0.95f);
  EXPECT_FALSE(move.isMoving);
  advance(0.1f);
  EXPECT_TRUE(move.isMoving);
}

TEST_F(Obstacles, AnObstacleWithoutWaypointsStaysAndSwitchesItselfOff) {
  MoveAction& move = obstacle({}, true);
  move.transform().setLocalPosition({3, 0, 3});
  move.sceneObject().setActive(true);
  step(3);
  EXPECT_FALSE(move.enabled());
  move.setEnabled(true);  // switched on again: still nothing to follow
  step(3);
  EXPECT_EQ(move.transform().localPosition(), (Vec3{3, 0, 3}));
}

TEST_F(Obstacles, AKinematicObstaclePushesAPuckOnItsWay) {
  MoveAction& move = obstacle({{0, 0.2f, 0}, {3, 0.2f, 0}}, false, 1);
  move.sceneObject().addComponent<engine::Rigidbody>().setKinematic(true);
  move.sceneObject().addComponent<engine::BoxCollider>().size = {0.4f, 0.4f, 0.4f};
  engine::SceneObject& puck = object("puck");
  puck.transform().setPosition({1, 0.2f, 0});
  puck.addComponent<engine::Rigidbody>().setUseGravity(false);
  puck.addComponent<engine::SphereCollider>().radius = 0.2f;
  move.sceneObject().setActive(true);
  advance(3);
  EXPECT_GT(puck.transform().position().x, 1.5f);
}

class GapWalls : public testing_support::Headless {
 public:
  GapWalls() {
    // Walls pivoting at the rails, growing towards the middle: one unit wide at scale one.
    left = &wall("left", -2.4f, 0.5f);
    right = &wall("right", 2.4f, -0.5f);
    walls = &add<MoveWalls>("walls");
    walls->wallLeft = &left->transform();
    walls->wallRight = &right->transform();
    walls->speed = 0.5f;
    walls->distance = 0.3f;
  }
  engine::SceneObject& wall(const std::string& name, float x, float centre) {
    engine::SceneObject& w = object(name);
    w.transform().setPosition({x, 0.15f, 0});
    auto& box = w.addComponent<engine::BoxCollider>();
    box.size = {1, 0.15f, 0.13f};
    box.center = {centre, 0, 0};
    return w;
  }
  // Where a ray from the middle of the board meets the wall on that side.
  float edge(float direction) {
    auto hit = engine::Physics::raycast({0, 0.15f, 0}, {direction, 0, 0}, 3.f);
    return hit ? hit->point.x : std::nanf("");
  }

  engine::SceneObject* left = nullptr;
  engine::SceneObject* right = nullptr;
  MoveWalls* walls = nullptr;
};

TEST_F(GapWalls, WidthsSweepBetweenTheirBoundsAndTurnBack) {
  struct Sample {
    float seconds;  // since the first frame
    float left, right;
  };
  // Half a sweep a second: the left from 0.5 to 2 (+0.3), the right from 2 down to 1.5 (+0.3).
  const Sample samples[] = {{0, 0.8f, 2.3f},   {1, 1.55f, 2.05f}, {2, 2.3f, 1.8f},
                            {3, 1.55f, 2.05f}, {4, 0.8f, 2.3f},   {5, 1.55f, 2.05f}};
  step();
  float elapsed = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.seconds);
    advance(s.seconds - elapsed);
    elapsed = s.seconds;
    EXPECT_NEAR(left->transform().localScale().x, s.left, 0.03f);
    EXPECT_NEAR(right->transform().localScale().x, s.right, 0.03f);
    EXPECT_EQ(left->transform().localScale().y, 2.f);
    EXPECT_EQ(right->transform().localScale().z, 1.2f);
  }
}

// The walls widen in the frame's updates; the next physics step resizes their colliders.
TEST_F(GapWalls, ThePhysicsFeelsTheWidths) {
  for (float seconds : {0.5f, 1.5f}) {
    advance(seconds);
    const float leftEdge = -2.4f + left->transform().localScale().x;
    const float rightEdge = 2.4f - right->transform().localScale().x;
    step();
    EXPECT_NEAR(edge(-1), leftEdge, 1e-3f);
    EXPECT_NEAR(edge(1), rightEdge, 1e-3f);
  }
}

TEST_F(GapWalls, MissingOrDestroyedWallsAreLeftOut) {
  walls->wallLeft = nullptr;
  rt().destroy(right);
  advance(1);
  EXPECT_EQ(left->transform().localScale(), Vec3::one());
  EXPECT_GT(walls->tLeft, 0.4f);
}

}  // namespace
