/*
 * Checks the marker queries on a hand-made line, then previews that run on real physics. A preview
 * pushes a copy of a body in a simulation scene, records markers as it moves and hands the
 * finished list to OnCompleted; `fixedFrames` says over how many main physics steps that work is
 * spread. Meanwhile PhysicsSimulation steps the main scene by hand. The order of setup matters:
 * the holder stays inactive until the preview knows its simulation, and the copy has to exist
 * before it is given a push.
 */
#include "engine/core/ScopedBinding.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsScene.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/simulation/Marker.h"
#include "game/simulation/TrajectorySimulation.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace {

using namespace Tamsel::Simulation;
using engine::Vec3;

// Markers every unit along +x, from x 0 to 10.
std::vector<Marker> straightLine() {
  // Displacement equals x and time is a tenth of it, so the expected results can be read off the x
  // coordinate.
  std::vector<Marker> list;
  for (int i = 0; i <= 10; ++i) {
    Marker m;
    m.index = i;
    m.point = {static_cast<float>(i), 0, 0};
    m.direction = {1, 0, 0};
    m.displacement = static_cast<float>(i);
    m.time = 0.1f * static_cast<float>(i);
    list.push_back(m);
  }
  return list;
}

TEST(MarkerQueries, NearestFacingAndAtTheTargetOnAPathThatPassesIt) {
  const auto line = straightLine();
  // Both targets are nearest to marker 5, at 0.3 to either side. Seen from 5 along +x, 4.7 lies
  // behind, so the facing query goes back to marker 4.
  const Vec3 ahead{5.3f, 1, 0}, behind{4.7f, 1, 0};
  EXPECT_EQ(GetNearestMarkerByDistance(line, ahead)->index, 5);
  EXPECT_EQ(GetNearestMarkerByDistance(line, behind)->index, 5);
  EXPECT_EQ(GetNearestFacingMarkerByDistance(line, ahead)->index, 5);
  EXPECT_EQ(GetNearestFacingMarkerByDistance(line, behind)->index, 4) << "the target is behind 5";

  // The nearest facing marker is moved on to the target's place along the path: 5 + 0.3 = 5.3. Its
  // time grows in proportion to the displacement: 0.5 * 5.3 / 5 = 0.53.
  const auto at = GetMarkerByDistance(line, ahead);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->point.x, 5.3f, 1e-5f);
  EXPECT_NEAR(at->displacement, 5.3f, 1e-5f);
  EXPECT_NEAR(at->time, 0.53f, 1e-5f);

  EXPECT_FALSE(GetNearestMarkerByDistance(std::vector<Marker>{}, ahead));
  EXPECT_FALSE(GetNearestFacingMarkerByDistance(line, {-1, 0, 0})) << "behind the first marker";
  const auto fromFirst = GetMarkerByDistance(line, {0.4f, 0, 0});
  ASSERT_TRUE(fromFirst);
  EXPECT_EQ(fromFirst->time, 0.f) << "no displacement yet to scale the time by";
  EXPECT_EQ(GetPoints(line).size(), line.size());
}

// A body set moving at a speed, in a world of its own.
class Body : public engine::Component, public ISimulatable {
 public:
  Vec3 push;
  // Needs a Rigidbody on the same object; the pointer isn't checked.
  void Execute() override { getComponent<engine::Rigidbody>()->setVelocity(push); }
};

class Preview : public TrajectorySimulation<Body, Marker> {
 public:
  void PrepareScene() override {
    // The copy is made and registered once and then reused, so this may be called before any
    // number of previews.
    if (copy) return;
    engine::SceneObject& o = simulationScene()->createObject("copy");
    // Inactive until it is complete, so the body enters the physics world with gravity off and its
    // collider in place.
    o.setActive(false);
    auto& body = o.addComponent<engine::Rigidbody>();
    body.useGravity = false;
    o.addComponent<engine::SphereCollider>();
    copy = &o.addComponent<Body>();
    o.setActive(true);
    Register(*copy);
  }
  Body* copy = nullptr;
};

class Trajectory : public testing_support::Headless {
 protected:
  Trajectory() {
    auto& holder = object("preview");
    // Inactive until `physicsSimulation` is set, so neither component starts without it.
    holder.setActive(false);
    sim = &holder.addComponent<PhysicsSimulation>();
    preview = &holder.addComponent<Preview>();
    preview->physicsSimulation = sim;
    holder.setActive(true);
    auto& ball = object("ball");
    ball.addComponent<engine::Rigidbody>().useGravity = false;
    ball.addComponent<engine::SphereCollider>();
    original = &ball.addComponent<Body>();
    preview->Register(*original);
    // Argument 1 holds the markers as a shared vector. It is copied, so later previews can't
    // change what was recorded.
    heard = engine::ScopedBinding(*preview, preview->OnCompleted, [this](const engine::Args& objs) {
      completed.push_back(*objs.shared<std::vector<Marker>>(1));
    });
  }
  // Starts a preview of a copy pushed to `speed` units a second; counts the main physics steps
  // until it completes.
  int stepsToComplete(float speed, std::uint32_t fixedFrames) {
    preview->fixedFrames = fixedFrames;
    preview->PrepareScene();
    preview->copy->push = {speed, 0, 0};
    preview->ShowExecuteTrajectory();
    int physicsSteps = 0;
    while (completed.empty() && physicsSteps < 100) {
      step();
      ++physicsSteps;
    }
    return physicsSteps;
  }
  PhysicsSimulation* sim = nullptr;
  Preview* preview = nullptr;
  Body* original = nullptr;
  std::vector<std::vector<Marker>> completed;
  // Declared after `completed` and so destroyed before it: the listener is gone before the vector
  // it writes to.
  engine::ScopedBinding heard;
};

TEST_F(Trajectory, ACopyThatBarelyMovesGivesOneMarkerAndCompletesAtOnce) {
  // Zero steps: the preview completes within the call that starts it.
  EXPECT_EQ(stepsToComplete(0.f, 1), 0);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0].size(), 1u);
}

TEST_F(Trajectory, APreviewIsSpreadOverItsFixedFrames) {
  struct Case {
    std::uint32_t fixedFrames, used;
    int mainSteps;
  };
  // `fixedFrames` is held between 1 and 500, so 0 becomes 1 and 1000 becomes 500. The 20 simulated
  // steps are divided by it: with 4, a main physics step covers 5 of them and the preview takes 4.
  for (const Case c : {Case{1, 1, 1}, Case{4, 4, 4}, Case{0, 1, 1}, Case{1000, 500, 0}}) {
    SCOPED_TRACE(c.fixedFrames);
    completed.clear();
    // 60 units a second moves a unit a step, well over the threshold.
    const int steps = stepsToComplete(60.f, c.fixedFrames);
    EXPECT_EQ(preview->fixedFrames, c.used);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].size(), 20u);
    // 20 / 500 is zero: the preview never waits.
    EXPECT_EQ(steps, c.mainSteps);
    // The first of the 20 markers is at the start, which leaves 19 steps of one unit.
    EXPECT_NEAR(completed[0].back().displacement, 19.f, 0.05f);
  }
}

TEST_F(Trajectory, TheMainSceneIsSteppedByHandWhileTheSimulationRuns) {
  engine::Scene& main = scene();
  EXPECT_FALSE(engine::PhysicsScene::of(main).autoSimulate);
  original->getComponent<engine::Rigidbody>()->setVelocity({6, 0, 0});
  step(10);
  // 6 units a second for 10 steps of 1/60 s make 1 unit. If the scene were also stepped
  // automatically, the ball would come to about 2.
  EXPECT_NEAR(original->transform().position().x, 1.f, 0.02f) << "one step a physics step";
  // Stopping hands the main scene back to automatic stepping.
  sim->StopMainSimulation();
  EXPECT_TRUE(sim->isPaused());
  EXPECT_TRUE(engine::PhysicsScene::of(main).autoSimulate);
}

TEST_F(Trajectory, CopiesAreLeftOutOfTheGamesRayCasts) {
  preview->PrepareScene();
  preview->copy->transform().setPosition({5, 0, 0});
  step();
  // The ray passes straight through the copy at x 5, yet finds nothing: the copy lives in the
  // simulation's own physics world.
  EXPECT_FALSE(engine::Physics::raycast({5, 5, 0}, {0, -1, 0}, 10.f));
  EXPECT_TRUE(engine::Physics::raycast({0, 5, 0}, {0, -1, 0}, 10.f)) << "the main scene's ball";
}

TEST_F(Trajectory, ThePreviewsSceneGoesWithItsOwnerAlsoWhenEverythingUnloads) {
  ASSERT_TRUE(rt().scenes().find("trajectory"));
  rt().scenes().unloadEverything();  // the owner's destroy callback unloads the preview's scene
  EXPECT_TRUE(rt().scenes().loaded().empty());
}

}  // namespace
