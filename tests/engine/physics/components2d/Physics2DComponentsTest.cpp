// The 2D component layer: bodies and colliders from content, poses in and out of the 2D world,
// and notices to the components of both objects.
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components2d/Collider2D.h"
#include "engine/physics/components2d/Collision2D.h"
#include "engine/physics/components2d/PhysicsScene2D.h"
#include "engine/physics/components2d/Rigidbody2D.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace {

using testing_support::HeadlessWithContent;

// Records the 2D notices its object receives.
class ContactLog2D : public engine::Component {
 public:
  // Each entry is the kind of notice plus the other object's name, so comparing the whole vector
  // checks order and count together.
  std::vector<std::string> events;
  // Filled on collision enter only, so index 0 is the first landing. The records are copies and
  // stay readable after the callback has returned.
  std::vector<engine::Collision2D> collisions;
  void onTriggerEnter2D(engine::Collider2D& o) override {
    events.push_back("trigger enter " + o.sceneObject().name());
  }
  void onTriggerExit2D(engine::Collider2D& o) override {
    events.push_back("trigger exit " + o.sceneObject().name());
  }
  void onCollisionEnter2D(const engine::Collision2D& c) override {
    events.push_back("collision enter " + c.gameObject->name());
    collisions.push_back(c);
  }
  void onCollisionExit2D(const engine::Collision2D& c) override {
    events.push_back("collision exit " + c.gameObject->name());
  }
};

// Ground below y = 0, a trigger strip at y 1..2, a ball of radius 0.25 falling from y = 4.
constexpr const char* kDrop = R"({"objects": [
  {"name": "ground", "position": [0, -0.5, 0], "components": [
    {"class": "engine.BoxCollider2D", "fields": {"size": [20, 1]}},
    {"class": "Test.ContactLog2D"}]},
  {"name": "strip", "position": [0, 1.5, 0], "components": [
    {"class": "engine.BoxCollider2D", "fields": {"size": [20, 1], "isTrigger": true}},
    {"class": "Test.ContactLog2D"}]},
  {"name": "ball", "position": [0, 4, 3], "components": [
    {"class": "engine.Rigidbody2D", "fields": {"bodyType": "Dynamic", "freezeRotation": true}},
    {"class": "engine.CircleCollider2D", "fields": {"radius": 0.25, "density": 2}},
    {"class": "Test.ContactLog2D"}]}
]})";

class Physics2DComponents : public HeadlessWithContent {
 public:
  Physics2DComponents() {
    // The scene text names this class, so it is registered before the load.
    engine::registry().type<ContactLog2D, engine::Component>("Test.ContactLog2D");
    content().write("scenes/Drop2D.json", kDrop);
    auto loaded = rt().scenes().load("Drop2D");
    // A constructor cannot use the fatal ASSERT macros. A failed load leaves drop null, and each
    // test checks that first.
    EXPECT_TRUE(loaded) << loaded.error();
    drop = loaded ? loaded.value() : nullptr;
  }
  // The name must exist in the scene, because the result is dereferenced unchecked. log() also
  // needs a ContactLog2D on that object.
  engine::SceneObject& find(const std::string& name) { return *drop->find(name); }
  ContactLog2D& log(const std::string& name) { return *find(name).getComponent<ContactLog2D>(); }

  engine::Scene* drop = nullptr;
};

TEST_F(Physics2DComponents, ABallFromContentFallsThroughTheTriggerAndLandsWithAContactRecord) {
  ASSERT_TRUE(drop);
  advance(2.f);
  // The strip reports but does not stop the ball. Exact equality also rules out a second landing
  // or a collision exit from a bounce.
  EXPECT_EQ(log("ball").events,
            (std::vector<std::string>{"trigger enter strip", "trigger exit strip",
                                      "collision enter ground"}));
  EXPECT_EQ(log("strip").events,
            (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
  // Fatal, because the ground's collisions[0] is read further down.
  ASSERT_EQ(log("ground").events, (std::vector<std::string>{"collision enter ball"}));

  // The transform follows the body in x and y and keeps its z.
  const engine::Vec3 p = find("ball").transform().position();
  // The ground's top is at -0.5 + 0.5 = 0, so the ball's centre rests one radius above it.
  EXPECT_NEAR(p.y, 0.25f, 0.02f);
  EXPECT_FLOAT_EQ(p.z, 3.f);

  const engine::Collision2D& onBall = log("ball").collisions[0];
  EXPECT_EQ(onBall.collider, find("ground").getComponent<engine::Collider2D>());
  EXPECT_EQ(onBall.rigidbody, nullptr) << "the ground is static";
  // The normal points from the other object towards the receiver, so the ground's own record has
  // it reversed.
  EXPECT_GT(onBall.normal.y, 0.99f) << "pushes the ball up, away from the ground";
  ASSERT_FALSE(onBall.contacts.empty());
  EXPECT_NEAR(onBall.contacts[0].point.y, 0.f, 0.02f);
  // This is the other object's velocity minus the receiver's: a ball falling at 8 sees 0 - (-8) =
  // 8, and the ground sees -8.
  EXPECT_GT(onBall.relativeVelocity.y, 3.f) << "the ground rises towards the falling ball";

  const engine::Collision2D& onGround = log("ground").collisions[0];
  EXPECT_EQ(onGround.rigidbody, find("ball").getComponent<engine::Rigidbody2D>());
  EXPECT_LT(onGround.normal.y, -0.99f);
  EXPECT_LT(onGround.relativeVelocity.y, -3.f);
}

TEST_F(Physics2DComponents, MovingATransformTeleportsAndDisablingEndsContacts) {
  ASSERT_TRUE(drop);
  advance(2.f);
  auto& ball = find("ball");
  // At y 1.5 the ball spans 1.25 to 1.75, wholly within the strip and clear of the ground, so one
  // move must end one contact and begin another.
  ball.transform().setPosition({5, 1.5f, 3});  // into the strip, off the ground
  step();
  EXPECT_NEAR(ball.getComponent<engine::Rigidbody2D>()->position().x, 5.f, 1e-4f);
  EXPECT_EQ(log("ground").events.back(), "collision exit ball");
  EXPECT_EQ(log("strip").events.back(), "trigger enter ball");

  // The ball has just entered the strip and is not moved again, so the exit comes from disabling
  // its collider.
  ball.getComponent<engine::Collider2D>()->setEnabled(false);
  step();
  EXPECT_EQ(log("strip").events.back(), "trigger exit ball");
}

TEST_F(Physics2DComponents, CollidersOnChildrenBelongToTheParentsBody) {
  ASSERT_TRUE(drop);
  // A body with its only collider on a child one unit to its right: it lands on that child.
  auto& cart = drop->createObject("cart");
  // The cart stays inactive until its pose, body and child collider are all set, then starts up
  // complete.
  cart.setActive(false);
  cart.transform().setPosition({-5, 3, 0});
  // The wheel sits off the cart's origin, so any rotation would swing the cart around it and spoil
  // the height check below.
  cart.addComponent<engine::Rigidbody2D>().freezeRotation = true;
  cart.addComponent<ContactLog2D>();
  auto& wheel = drop->createObject("wheel", &cart.transform());
  wheel.transform().setLocalPosition({1, 0, 0});
  wheel.addComponent<engine::CircleCollider2D>().radius = 0.5f;
  cart.setActive(true);
  advance(2.f);
  EXPECT_NEAR(wheel.transform().position().x, -4.f, 1e-3f);
  // The wheel's local y is 0, so the cart rests at the wheel's height, its radius of 0.5.
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(cart.getComponent<ContactLog2D>()->events.back(), "collision enter ground")
      << "the body's object hears its children's contacts";
}

TEST_F(Physics2DComponents, ForcesUseTheMassOfTheColliders) {
  ASSERT_TRUE(drop);
  auto* body = find("ball").getComponent<engine::Rigidbody2D>();
  // 2 × π × 0.0625 is about 0.393, so the unit impulse below adds about 2.55 to the x velocity.
  const float mass = 2.f * 3.14159265f * 0.25f * 0.25f;  // density times area
  EXPECT_NEAR(body->mass(), mass, 1e-4f);
  step(3);
  const engine::Vec2 before = body->velocity();
  body->addForce({1, 0}, engine::ForceMode2D::Impulse);
  // No step runs between the impulse and this read, so the velocity has to change at once.
  EXPECT_NEAR(body->velocity().x - before.x, 1.f / mass, 1e-4f);
}

TEST_F(Physics2DComponents, AWorldThatStepsByHandIsLeftAlone) {
  ASSERT_TRUE(drop);
  engine::PhysicsScene2D::of(*drop).autoSimulate = false;
  step(30);
  EXPECT_FLOAT_EQ(find("ball").transform().position().y, 4.f);
  // One call both moves the body and writes its pose to the transform, since no engine step
  // follows before the check.
  engine::PhysicsScene2D::of(*drop).simulate(1.f / 60.f);
  EXPECT_LT(find("ball").transform().position().y, 4.f);
}

}  // namespace
