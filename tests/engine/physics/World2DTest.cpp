// The 2D world: trigger and collision begin/end notices with user data, buffered to the next
// delivery when caused between steps, and layer filtering.
#include "engine/physics/PhysicsWorld2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::physics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kWorldStep = 1.f / 60.f;

// There is no default branch, so a compiler that checks switches over enums can point out a type
// that is not handled. The final return covers values outside the enum.
const char* typeName(Notice2DType t) {
  switch (t) {
    case Notice2DType::TriggerEnter:
      return "TriggerEnter";
    case Notice2DType::TriggerExit:
      return "TriggerExit";
    case Notice2DType::CollisionEnter:
      return "CollisionEnter";
    case Notice2DType::CollisionExit:
      return "CollisionExit";
  }
  return "?";
}

// Ground at y < 0, a trigger strip at y 1..2, a ball falling from y 4.
struct Scene2D {
  // User data 1, 2 and 3 index the name table in line(), so the two must change together. Creation
  // order matters as well: the tests expect ground and sensor as side a of a notice and the ball
  // as side b.
  explicit Scene2D(int ballLayer = 0, int groundLayer = 0) {
    Body2DDef fixed;
    fixed.type = BodyType2D::Static;
    fixed.userData = {1};
    ground = world.createBody(fixed);
    world.createCollider({Shape2D::box({20, 1}, {0, -0.5f}), 1, 0.4f, 0, false, groundLayer, {1}},
                         ground);
    fixed.userData = {2};
    Body2DId strip = world.createBody(fixed);
    sensor = world.createCollider({Shape2D::box({20, 1}, {0, 1.5f}), 1, 0, 0, true, 0, {2}}, strip);
    Body2DDef falling;
    falling.position = {0, 4};
    falling.userData = {3};
    ball = world.createBody(falling);
    // With radius 0.25 and the ground's top at y 0, the ball comes to rest with its centre at y
    // 0.25.
    ballCollider =
        world.createCollider({Shape2D::circle(0.25f), 1, 0.4f, 0, false, ballLayer, {3}}, ball);
  }

  // User data is used as an index without a check, so only 0 to 3 may occur. A further tagged
  // collider needs its own entry.
  std::string line(const Notice2D& n) const {
    static const char* names[] = {"?", "ground", "sensor", "ball"};
    return std::string(typeName(n.type)) + " " + names[n.a.colliderData.value] + " " +
           names[n.b.colliderData.value];
  }

  std::vector<std::string> step(int count = 1) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
      world.step(kWorldStep);
      // Read after each single step, since notices() holds just the latest delivery; reading once
      // after the loop would lose the earlier ones.
      for (const Notice2D& n : world.notices())
        lines.push_back(line(n));
    }
    return lines;
  }

  PhysicsWorld2D world;
  Body2DId ground, ball;
  Collider2DId sensor, ballCollider;
};

// The order follows from the heights: the ball touches the strip when its centre reaches y 2.25,
// leaves it at 0.75 and lands at 0.25. The 120 steps are two seconds.
TEST(Physics2D, FallingBallPassesTheTriggerAndLands) {
  Scene2D scene;
  EXPECT_THAT(scene.step(120), ElementsAre("TriggerEnter sensor ball", "TriggerExit sensor ball",
                                           "CollisionEnter ground ball"));
  EXPECT_NEAR(scene.world.position(scene.ball).y, 0.25f, 0.02f);
}

TEST(Physics2D, CollisionEnterCarriesNormalPointsAndUserData) {
  Scene2D scene;
  for (int i = 0; i < 120; ++i) {
    scene.world.step(kWorldStep);
    for (const Notice2D& n : scene.world.notices()) {
      // The trigger notices come first on the way down and are passed over. The first landing ends
      // the test through the return below, so reaching FAIL means that no landing came in 120
      // steps.
      if (n.type != Notice2DType::CollisionEnter) continue;
      EXPECT_EQ(n.a.collider.key() < n.b.collider.key(), true);
      EXPECT_EQ(n.a.bodyData.value, 1u);  // ground, made first
      EXPECT_EQ(n.b.body, scene.ball);
      // The normal points from side b to side a, so with the ground as a it points down.
      EXPECT_NEAR(n.normal.y, -1, 1e-4f);  // from the ball towards the ground
      ASSERT_GE(n.pointCount, 1);
      EXPECT_NEAR(n.points[0].y, 0, 0.05f);
      return;
    }
  }
  FAIL() << "no landing";
}

TEST(Physics2D, DestroyingATouchingBodyEndsItsContactInTheNextDelivery) {
  Scene2D scene;
  scene.step(120);
  // Ids become invalid at once, but the exit notice waits for the next step.
  scene.world.destroyBody(scene.ball);
  EXPECT_FALSE(scene.world.isValid(scene.ballCollider));
  // The step already delivered stays as it was.
  EXPECT_THAT(scene.world.notices(), IsEmpty());
  std::vector<std::string> next = scene.step();
  EXPECT_THAT(next, ElementsAre("CollisionExit ground ball"));
  // The notice names a collider that no longer exists. Its id is invalid, yet the user data
  // carried in the notice still gave "ball" in the line above.
  EXPECT_FALSE(scene.world.isValid(scene.world.notices()[0].b.collider));
  EXPECT_THAT(scene.step(5), IsEmpty());
}

TEST(Physics2D, DisablingABodyInsideTheTriggerEndsTheOverlap) {
  Scene2D scene;
  // The ball now spans y 1.25 to 1.75, fully inside the strip at 1 to 2, so the little it falls in
  // one step cannot end the overlap by itself.
  scene.world.setTransform(scene.ball, {0, 1.5f}, 0);
  EXPECT_THAT(scene.step(), ElementsAre("TriggerEnter sensor ball"));
  scene.world.setBodyEnabled(scene.ball, false);
  EXPECT_THAT(scene.step(), ElementsAre("TriggerExit sensor ball"));
  scene.world.setBodyEnabled(scene.ball, true);
  EXPECT_THAT(scene.step(), ElementsAre("TriggerEnter sensor ball"));
}

TEST(Physics2D, LayersKeptApartNeverMeet) {
  Scene2D scene(3, 4);
  // Only the pair 3 and 4 is switched off. The sensor is on layer 0, so the ball still triggers
  // it, then falls through the ground, whose underside is y -1.
  scene.world.setLayersCollide(3, 4, false);
  EXPECT_THAT(scene.step(120), ElementsAre("TriggerEnter sensor ball", "TriggerExit sensor ball"));
  EXPECT_LT(scene.world.position(scene.ball).y, -1.f);
}

// Both boxes are centred on the origin and one is a trigger, so they do overlap; the silence comes
// from both bodies being static.
TEST(Physics2D, StaticBodiesNoticeNothing) {
  PhysicsWorld2D world;
  Body2DDef fixed;
  fixed.type = BodyType2D::Static;
  Body2DId a = world.createBody(fixed);
  Body2DId b = world.createBody(fixed);
  world.createCollider({Shape2D::box({2, 2}), 1, 0, 0, true, 0, {}}, a);
  world.createCollider({Shape2D::box({1, 1}), 1, 0, 0, false, 0, {}}, b);
  world.step(kWorldStep);
  EXPECT_THAT(world.notices(), IsEmpty());
}

}  // namespace
}  // namespace engine::physics
