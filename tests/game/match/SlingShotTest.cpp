// A shot on the content board the way a player makes it: press a puck in the near half, drag it
// into the launch area, pull back and let go.
#include "tests/game/match/SlingBoard.h"

#include <cmath>
#include <vector>

namespace {

using testing_support::SlingBoard;

// What the sling's release notice saw: the puck where the shot was computed.
struct ShotLog {
  std::vector<engine::Vec3> at;
  static void listen(ShotLog& log, Tamsel::Events::EventObject& event, engine::Transform& puck) {
    log.puck = &puck;
    event.OnResponse.add({&log,
                          [](void* self, const Objs&) {
                            auto* l = static_cast<ShotLog*>(self);
                            l->at.push_back(l->puck->position());
                          },
                          {}});
  }
  engine::Transform* puck = nullptr;
};

class SlingShot : public SlingBoard {
 public:
  SlingShot() {
    if (!board) return;
    ShotLog::listen(shots,
                    *rt().assets().get<Tamsel::Events::EventObject>("match/OnPlayerSlingReleased"),
                    puck(1).transform());
  }

  // Holds Puck1 (at x 0, z -1) in the launch area at z -3 and pulls the finger 0.6 behind it.
  void aimPuck1() {
    pressAt(0, -1.0f);
    ASSERT_EQ(selection->selectedPuck.get(), &puck(1).transform());
    dragTo(0, -3.0f);
    step(30);
    ASSERT_NEAR(puck(1).transform().position().z, -3.0f, 0.05f) << "the puck followed the finger";
    dragTo(0, -3.6f, 1.f);  // one move, farther than the aim threshold
    step(10);
    ASSERT_NEAR(puck(1).transform().position().z, -3.0f, 0.05f)
        << "pulling back aims and leaves the puck";
  }

  // The speed the rules give the puck: the sling's strength times the pull behind the band line,
  // as an acceleration over one step, against the aim; the puck's drag takes its share of that
  // step.
  engine::Vec3 expectedVelocity(engine::Vec3 firedAt) {
    const float pull = std::abs(2.25f - std::abs(firedAt.z));
    const float dt = rt().time().fixedDeltaTime;
    const float drag = puck(1).getComponent<engine::Rigidbody>()->drag;
    return -aim->Value.normalized() *
           (sling->currentForceStrength * pull * dt * std::exp(-drag * dt));
  }

  // Steps until the shot was computed; then one more frame applies it.
  void untilFired() {
    for (int i = 0; i < 10 && shots.at.empty(); ++i)
      step();
    ASSERT_EQ(shots.at.size(), 1u);
  }

  ShotLog shots;
};

TEST_F(SlingShot, ThePulledPuckFliesThroughTheGapWithTheForceOfItsPull) {
  ASSERT_TRUE(board);
  aimPuck1();
  EXPECT_LT(aim->Value.z, -0.5f) << "the aim runs from the puck to the finger";
  EXPECT_EQ(attachmentPoints(), 1u);

  pointer->release();
  step();
  EXPECT_TRUE(sling->slingReleased) << "the release is seen in the physics step of its own frame";
  EXPECT_EQ(selection->selectedPuck.get(), nullptr);
  untilFired();
  EXPECT_FLOAT_EQ(sling->currentForceStrength, 2000.f + 66.666664f)
      << "the board's upgrade is at level 1";
  const float pull = std::abs(2.25f - std::abs(shots.at[0].z));
  EXPECT_NEAR(pull, 0.75f, 0.05f);
  EXPECT_FLOAT_EQ(stats->pgAvgShotForceGenerated, sling->currentForceStrength * pull);

  step();
  const engine::Vec3 v = puck(1).getComponent<engine::Rigidbody>()->velocity();
  const engine::Vec3 expected = expectedVelocity(shots.at[0]);
  EXPECT_NEAR(v.z, expected.z, 0.03f * expected.z);
  EXPECT_NEAR(v.x, 0.f, 0.2f);

  bool crossed = false;
  for (int i = 0; i < 60 && !crossed; ++i) {
    step();
    crossed = puck(1).transform().position().z > 0.5f;
  }
  EXPECT_TRUE(crossed) << "the puck went through the gap into the far half";
  EXPECT_EQ(attachmentPoints(), 0u);
  EXPECT_FALSE(sling->slingReleased) << "armed again";
  EXPECT_EQ(sling->puck.get(), nullptr);
}

TEST_F(SlingShot, AReleaseInAFrameWithoutAPhysicsStepFiresInTheNextStep) {
  ASSERT_TRUE(board);
  aimPuck1();
  pointer->release();
  rt().frame(0.f);  // no time passes: no physics step, but the pointer-up callback runs
  ASSERT_EQ(selection->selectedPuck.get(), nullptr) << "the control let go of the puck";
  EXPECT_FALSE(sling->slingReleased);
  EXPECT_TRUE(rt().input().releaseLatched());

  step();
  EXPECT_TRUE(sling->slingReleased) << "the latched release reached the sling";
  EXPECT_FALSE(rt().input().releaseLatched());
  untilFired();
  step();
  const engine::Vec3 expected = expectedVelocity(shots.at[0]);
  EXPECT_NEAR(puck(1).getComponent<engine::Rigidbody>()->velocity().z, expected.z,
              0.03f * expected.z);
}

TEST_F(SlingShot, AReleaseOutsideTheLaunchAreaOnlyLetsGo) {
  ASSERT_TRUE(board);
  pressAt(0, -1.0f);
  dragTo(0, -1.6f);
  pointer->release();
  step(10);
  EXPECT_EQ(selection->selectedPuck.get(), nullptr);
  EXPECT_EQ(attachmentPoints(), 0u);
  EXPECT_TRUE(shots.at.empty());
  EXPECT_FALSE(sling->slingReleased);
  EXPECT_LT(puck(1).getComponent<engine::Rigidbody>()->velocity().z, 0.f)
      << "it slides on the way it was dragged";
}

}  // namespace
