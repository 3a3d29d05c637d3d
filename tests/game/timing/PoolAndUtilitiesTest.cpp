/*
 * Exercises the object pool and the helpers beside it: a randomizer, a handler for routines and a
 * ballistic solver. The pool keeps a stack for each pair of names, taking scene objects,
 * components and shared plain objects, and hands out the newest first. It is one shared instance,
 * so the fixture clears it before and after each test. Heard serves both as a component to park
 * and as the listener that records what the randomizer raises.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/timing/Ballistic.h"
#include "game/timing/EnumeratableHandler.h"
#include "game/timing/ObjectPool.h"
#include "game/timing/Randomizer.h"
#include "tests/game/timing/Heard.h"
#include "tests/support/Headless.h"

#include <memory>
#include <vector>

namespace {

using namespace Tamsel::Collections;
using engine::Vec3;

using timing_test::Heard;

struct Note {
  int n = 0;
};

class Pool : public testing_support::Headless {
 protected:
  Pool() {
    // EventLinker is given the handler as the text "Record", so the name has to be registered
    // before a test links to it.
    engine::registry()
        .type<Heard, engine::Component>("Test.Heard")
        .handler<&Heard::Record>("Record");
    pool.ClearPool();
  }
  ~Pool() override { pool.ClearPool(); }
  ObjectPool& pool = ObjectPool::intance();
};

TEST_F(Pool, SceneObjectsComeBackNewestFirstAsInactiveRoots) {
  auto& parent = object("parent");
  // Given a parent so that the test can tell that parking takes it away.
  auto& a = object("a", &parent.transform());
  auto& b = object("b");
  pool.PutSceneObject("fx", "spark", &a);
  pool.PutSceneObject("fx", "spark", &b);
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_EQ(pool.GetSceneObject("fx", "spark"), &b);
  EXPECT_EQ(pool.GetSceneObject("fx", "spark"), &a);
  // A stack that has run empty and a name never used answer alike, with null.
  EXPECT_EQ(pool.GetSceneObject("fx", "spark"), nullptr);
  EXPECT_EQ(pool.GetSceneObject("fx", "never"), nullptr);
}

TEST_F(Pool, ParkedObjectsTakenOrDestroyedMeanwhileAreDropped) {
  auto& a = object("a");
  auto& b = object("b");
  auto& c = object("c");
  pool.PutSceneObject("fx", "spark", &a);
  pool.PutSceneObject("fx", "spark", &b);
  pool.PutSceneObject("fx", "spark", &c);
  c.setActive(true);  // someone else took it
  rt().destroy(&b);
  // From the top down, c is passed over as active and b as destroyed, so a is the first one that
  // can be handed out.
  EXPECT_EQ(pool.GetSceneObject("fx", "spark"), &a);
  // Now c would qualify again, but its entry went when it was passed over, so it isn't found.
  c.setActive(false);  // given back without being parked again
  EXPECT_EQ(pool.GetSceneObject("fx", "spark"), nullptr) << "entries passed over were dropped";
}

TEST_F(Pool, PeekKeepsPopTakesAndOverrideReplacesTheNewest) {
  auto& a = add<Heard>("a");
  auto& b = add<Heard>("b");
  auto& c = add<Heard>("c");
  pool.PutObject("text", "label", &a);
  pool.PutObject("text", "label", &b);
  EXPECT_EQ(pool.GetObjectByPeek<Heard>("text", "label"), &b);
  EXPECT_EQ(pool.GetObjectByPeek<Heard>("text", "label"), &b);
  // Puts c in the place of b on top of the stack. The pops that follow give c, then a, and b never
  // comes back.
  pool.OverrideLastObject("text", "label", &c);
  EXPECT_EQ(pool.GetObjectByPop<Heard>("text", "label"), &c);
  EXPECT_EQ(pool.GetObjectByPop<Heard>("text", "label"), &a);
  EXPECT_EQ(pool.GetObjectByPop<Heard>("text", "label"), nullptr);

  pool.OverrideLastObject("text", "fresh", &a);  // creates the stack
  EXPECT_EQ(pool.GetObjectByPeek<Heard>("text", "fresh"), &a);
  pool.RemoveAllObject("text", "fresh");
  EXPECT_EQ(pool.GetObjectByPeek<Heard>("text", "fresh"), nullptr);
}

TEST_F(Pool, PlainObjectsKeepTheirIdentityAndADestroyedTopReadsAsNone) {
  auto note = std::make_shared<Note>();
  pool.PutObject("data", "note", note);
  // Compares the shared pointers themselves, so an equal copy wouldn't do.
  EXPECT_EQ(pool.GetObjectByPop<Note>("data", "note"), note);

  auto& gone = add<Heard>("gone");
  pool.PutObject("text", "label", &gone);
  rt().destroy(&gone);
  EXPECT_EQ(pool.GetObjectByPop<Heard>("text", "label"), nullptr);
}

TEST_F(Pool, ARandomizerDrawsInItsRangeOnlyForListeners) {
  auto& o = object("dice");
  // Switched on only after the range and `onStart` are set, because the first enable is when it
  // would draw.
  o.setActive(false);
  auto& dice = o.addComponent<Randomizer>();
  dice.onStart = true;
  dice.randomRange.isValue = true;
  dice.randomRange.rangedValue = {2, 3};
  o.setActive(true);  // no listener yet: nothing drawn
  // A second generator from the same seed, not drawn from yet. Had the dice drawn even once, the
  // two sequences would be one number apart and the next values would differ.
  engine::Random untouched(rt().settings().seed);
  EXPECT_EQ(rt().random().range(0, 1000000), untouched.range(0, 1000000));

  auto& heard = add<Heard>("heard");
  Tamsel::Events::EventController::EventLinker(&heard, &dice, "OnRandom", "Record");
  // This is the second enable, now with a listener; `onStart` was spent on the first one, so
  // nothing is raised.
  o.setActive(false);
  o.setActive(true);
  EXPECT_TRUE(heard.raises.empty()) << "only the first enable randomizes";
  for (int i = 0; i < 20; ++i)
    dice.Randomize();
  ASSERT_EQ(heard.raises.size(), 20u);
  for (const Objs& r : heard.raises) {
    // A missing value reads as -1, which is outside the range and fails.
    const float v = r.get<float>(0).value_or(-1);
    EXPECT_GE(v, 2.f);
    EXPECT_LE(v, 3.f);
  }
}

// Counts how often it is resumed and never ends by itself. The counter is taken by reference, so
// it has to outlive the routine.
engine::Routine waitForever(int& resumed) {
  for (;;) {
    co_await engine::NextFrame{};
    ++resumed;
  }
}

TEST_F(Pool, ClearingTheHandlerStopsEveryRoutineItStarted) {
  auto& owner = add<Heard>("owner");
  EnumeratableHandler handler(&owner);
  int first = 0, second = 0;
  handler.StartRoutine(waitForever(first));
  handler.StartRoutine(waitForever(second));
  step(2);
  EXPECT_EQ(handler.enumerators().size(), 2u);
  handler.ClearEnumerators();
  // Without the clearing, these two steps would take both counters from 2 to 4.
  step(2);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
  EXPECT_TRUE(handler.enumerators().empty());
}

TEST(BallisticTest, LowAndHighSolutionsAndTheUnreachableTarget) {
  const Vec3 g{0, -9.81f, 0};
  struct Case {
    float force, arch;
    Vec3 expected;
  } cases[] = {
      {20, 0, {19.85f, 2.47f, 0}},
      {20, 1, {2.47f, 19.85f, 0}},
      {20, 7, {2.47f, 19.85f, 0}},  // arch is clamped
      {5, 0, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    const Vec3 v = Ballistic::GetInitialVelocity({0, 0, 0}, {10, 0, 0}, c.force, g, c.arch);
    EXPECT_NEAR(v.x, c.expected.x, 0.01f) << c.force << " " << c.arch;
    EXPECT_NEAR(v.y, c.expected.y, 0.01f) << c.force << " " << c.arch;
    EXPECT_NEAR(v.z, c.expected.z, 0.01f) << c.force << " " << c.arch;
    // Only a real solution has the speed asked for; the vector for an unreachable target has
    // length 1.
    if (c.force == 20) {
      EXPECT_NEAR(v.length(), 20.f, 0.01f);
    }
  }
}

}  // namespace
