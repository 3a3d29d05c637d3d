/*
 * Drives the physics components through scene objects, as game code would. The fixture builds
 * balls, zones and a floor, and simulated time is run with step and advance. Log components on
 * those objects collect the callbacks, and the tests read them afterwards along with transforms
 * and body velocities. Changes made between steps, such as a moved transform or a disabled
 * collider, are checked only after at least one further step.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components/Rigidbody.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace {

using testing_support::Headless;

// Records the physics notices its object receives.
class ContactLog : public engine::Component {
 public:
  // Each entry names the other object, not the owner: the zone's log reads "trigger enter ball".
  std::vector<std::string> events;
  // Copies, so that the contacts can be examined after the callback has returned. Filled on enter
  // only, in the same order as the "collision enter" lines.
  std::vector<engine::Collision> collisions;
  void onTriggerEnter(engine::Collider& o) override {
    events.push_back("trigger enter " + o.sceneObject().name());
  }
  void onTriggerExit(engine::Collider& o) override {
    events.push_back("trigger exit " + o.sceneObject().name());
  }
  // Counted apart from events, because the number of stays depends on how many steps the overlap
  // lasts and would make exact event lists impossible.
  void onTriggerStay(engine::Collider&) override { ++stays; }
  void onCollisionEnter(const engine::Collision& c) override {
    events.push_back("collision enter " + c.gameObject->name());
    collisions.push_back(c);
  }
  void onCollisionExit(const engine::Collision& c) override {
    events.push_back("collision exit " + c.gameObject->name());
  }
  int stays = 0;
};

// Hears only the notices ContactLog leaves to the empty default.
class StayLog : public engine::Component {
 public:
  void onCollisionStay(const engine::Collision& c) override {
    // A stay counts only if it brings at least one contact point.
    if (!c.contacts.empty()) ++stays;
  }
  int stays = 0;
};

class PhysicsComponents : public Headless {
 public:
  // Runs before the test body, so both types are registered by the time an object adds them. The
  // fixture is built anew for each test, so this runs each time.
  PhysicsComponents() {
    engine::registry().type<ContactLog, engine::Component>("Test.ContactLog");
    engine::registry().type<StayLog, engine::Component>("Test.StayLog");
  }

  // Objects are configured while inactive, as content does, then activated.
  engine::SceneObject& ball(const std::string& name, engine::Vec3 at) {
    auto& o = object(name);
    o.setActive(false);
    o.transform().setPosition(at);
    o.addComponent<engine::Rigidbody>();
    o.addComponent<engine::SphereCollider>().radius = 0.25f;
    o.addComponent<ContactLog>();
    o.setActive(true);
    return o;
  }
  // Has no Rigidbody, so a zone stays in place and the ball must come to it.
  engine::SceneObject& zone(const std::string& name, engine::Vec3 at, engine::Vec3 size) {
    auto& o = object(name);
    o.setActive(false);
    o.transform().setPosition(at);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    o.addComponent<ContactLog>();
    o.setActive(true);
    return o;
  }
  // No position is set, so the box lies around the object's starting position. The tests count on
  // the origin: with height 1 the top is at y 0.5.
  engine::SceneObject& floor(engine::Vec3 size) {
    auto& o = object("floor");
    o.setActive(false);
    o.addComponent<engine::BoxCollider>().size = size;
    o.addComponent<ContactLog>();
    o.setActive(true);
    return o;
  }
};

TEST_F(PhysicsComponents, TriggersReportEnterStayAndExitToBothSides) {
  auto& z = zone("zone", {0, 0, 0}, {2, 2, 2});
  auto& b = ball("ball", {0, 3, 0});
  auto* zl = z.getComponent<ContactLog>();
  auto* bl = b.getComponent<ContactLog>();
  // The zone spans y -1 to 1. The ball, radius 0.25, starts at 3, so it begins clear of the zone,
  // enters at about 1.25 and is out below -1.25.
  advance(1.5f);  // falls through the zone
  EXPECT_EQ(zl->events, (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
  EXPECT_EQ(bl->events, (std::vector<std::string>{"trigger enter zone", "trigger exit zone"}));
  EXPECT_GT(zl->stays, 0);
}

TEST_F(PhysicsComponents, DisablingAColliderEndsItsOverlap) {
  auto& z = zone("zone", {0, 0, 0}, {4, 4, 4});
  auto& b = ball("ball", {0, 0, 0});
  b.getComponent<engine::Rigidbody>()->useGravity = false;
  // Without gravity the ball stays at the zone's centre, so the exit can only come from disabling
  // the collider.
  b.getComponent<engine::Rigidbody>()->setUseGravity(false);
  step(3);
  b.getComponent<engine::SphereCollider>()->setEnabled(false);
  step(2);
  EXPECT_EQ(z.getComponent<ContactLog>()->events,
            (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
}

TEST_F(PhysicsComponents, CollisionsCarryAContactRecordAndBodiesWriteTheirPoseBack) {
  auto& ground = floor({10, 1, 10});
  auto& b = ball("ball", {0, 2, 0});
  // Sits next to ContactLog, which does not override onCollisionStay, so both components must be
  // offered the same notice.
  auto& stays = b.addComponent<StayLog>();
  advance(1.5f);
  EXPECT_GT(stays.stays, 10) << "a neighbour that ignores a notice does not hide it from others";
  auto* log = b.getComponent<ContactLog>();
  ASSERT_FALSE(log->events.empty());
  EXPECT_EQ(log->events[0], "collision enter floor");
  // The first event is known to be a collision enter by now, so collisions[0] exists and belongs
  // to it.
  ASSERT_FALSE(log->collisions[0].contacts.empty());
  EXPECT_GT(log->collisions[0].contacts[0].normal.y, 0.9f)
      << "the normal pushes the ball up, away from the floor";
  // Floor top 0.5 plus radius 0.25. Reading it from the transform shows that the simulated pose
  // was written back.
  EXPECT_NEAR(b.transform().position().y, 0.75f, 0.05f);
  EXPECT_EQ(ground.getComponent<ContactLog>()->events[0], "collision enter ball");
}

TEST_F(PhysicsComponents, MovingATransformTeleportsItsBody) {
  auto& b = ball("ball", {0, 5, 0});
  auto* body = b.getComponent<engine::Rigidbody>();
  step(10);
  // A copy taken after ten steps of falling. Had the teleport reset the velocity, the single step
  // after it would leave a much smaller downward speed, and the last check would fail.
  const engine::Vec3 v = body->velocity();
  b.transform().setPosition({3, 5, 0});
  step();
  EXPECT_NEAR(b.transform().position().x, 3, 1e-4);
  EXPECT_LT(body->velocity().y, v.y) << "a teleport keeps the body's velocity";
}

TEST_F(PhysicsComponents, AKinematicBodyMovedByTheGamePushesDynamicOnes) {
  floor({20, 1, 20});
  auto& pusher = object("pusher");
  pusher.transform().setPosition({-2, 1, 0});
  pusher.addComponent<engine::Rigidbody>().setKinematic(true);
  pusher.addComponent<engine::BoxCollider>().size = {0.5f, 1, 2};
  auto& b = ball("ball", {0, 0.76f, 0});
  // Lets the ball settle from 0.76 to its rest height of 0.75 before the push.
  step(20);
  for (int i = 0; i < 60; ++i) {
    // Moves 0.05 a step, from x -2 to 0.95. The pusher's leading face is 0.25 ahead of its centre,
    // so it meets the ball's side at x -0.25 when i is 30 and ends at 1.2, well past the 0.5
    // checked below.
    pusher.transform().setPosition({-2 + i * 0.05f, 1, 0});
    step();
  }
  EXPECT_GT(b.transform().position().x, 0.5f);
}

TEST_F(PhysicsComponents, ForcesRespectMass) {
  auto& light = ball("light", {0, 10, 0});
  auto& heavy = ball("heavy", {5, 10, 0});
  for (auto* o : {&light, &heavy})
    o->getComponent<engine::Rigidbody>()->setUseGravity(false);
  heavy.getComponent<engine::Rigidbody>()->setMass(4);
  // An impulse changes velocity by impulse over mass: 4 / 1 = 4 for the light ball, which keeps
  // the default mass, and 4 / 4 = 1 for the heavy one. The balls are 5 apart, so they do not
  // touch.
  light.getComponent<engine::Rigidbody>()->addForce({4, 0, 0}, engine::ForceMode::Impulse);
  heavy.getComponent<engine::Rigidbody>()->addForce({4, 0, 0}, engine::ForceMode::Impulse);
  step();
  EXPECT_NEAR(light.getComponent<engine::Rigidbody>()->velocity().x, 4, 1e-3);
  EXPECT_NEAR(heavy.getComponent<engine::Rigidbody>()->velocity().x, 1, 1e-3);
}

}  // namespace
