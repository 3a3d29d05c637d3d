// The player's handling of a puck on the content board: picking, the rear limit, the aim circle,
// listening only during a round, and the play-style figures.
#include "engine/core/Runtime.h"
#include "tests/game/match/SlingBoard.h"

#include <cmath>

namespace {

using testing_support::SlingBoard;

using PuckControl = SlingBoard;

TEST_F(PuckControl, APressPicksTheNearestPuckOfTheNearHalfWithinReach) {
  ASSERT_TRUE(board);
  // Puck0 lies at (-1.2, 0.07, -1.2); the hit is on the board's surface, 0.07 below its centre.
  struct Case {
    const char* what;
    float x, z;
    const char* picked;  // null: nothing
  };
  // Reach is measured in 3D, so the 0.07 of height is taken off before the root: 1.4 - 0.0049
  // leaves about 1.181 along the board and 1.6 - 0.0049 about 1.263. The two presses bracket the
  // limit without fixing its exact value.
  const float inside = std::sqrt(1.4f - 0.07f * 0.07f), outside = std::sqrt(1.6f - 0.07f * 0.07f);
  for (const Case& c : {Case{"on a puck", 0.6f, -1.8f, "Puck4"},
                        Case{"between two, nearer one", -0.3f, -1.75f, "Puck3"},
                        Case{"squared distance 1.4", -1.2f - inside, -1.2f, "Puck0"},
                        Case{"squared distance 1.6", -1.2f - outside, -1.2f, nullptr},
                        Case{"over a far-half puck", 0, 1.0f, nullptr}}) {
    SCOPED_TRACE(c.what);
    pressAt(c.x, c.z);
    engine::Transform* held = selection->selectedPuck.get();
    if (c.picked) {
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(held->sceneObject().name(), c.picked);
      // The selection keeps the body beside the transform, and both must belong to the same puck.
      EXPECT_EQ(selection->selectedPuckrRb.get(), held->getComponent<engine::Rigidbody>());
      EXPECT_EQ(attachmentPoints(), 1u);
    } else {
      EXPECT_EQ(held, nullptr);
      EXPECT_EQ(attachmentPoints(), 0u);
    }
    // The release has to clear the selection and its attachment, or the cases that expect nothing
    // would still find the previous puck.
    pointer->release();
    step(20);
  }
}

TEST_F(PuckControl, TheAttachmentStopsAtTheRearLimitWhileTheAimFollowsTheFinger) {
  ASSERT_TRUE(board);
  pressAt(0, -1.0f);
  dragTo(0, -3.9f);
  ASSERT_TRUE(control->jointTrans);
  EXPECT_FLOAT_EQ(control->jointTrans->position().z, -3.7f);
  EXPECT_FLOAT_EQ(control->jointTrans->position().y, control->yOffset);
  EXPECT_EQ(aim->Value, (engine::Vec3{0, 0, -1})) << "a finger near the puck aims straight back";
  EXPECT_FALSE(puck(1).transform().find("Cylinder")->sceneObject().activeSelf());
  // Half a second at 60 frames a second lets the held puck catch up with the stopped attachment
  // before the aim is measured from it.
  step(30);

  // The move is shorter than the step length of 1, so the finger jumps there in a single frame.
  // With the puck held near z = -3.7, the aim's z comes to about -0.45.
  dragTo(0.1f, -4.15f, 1.f);
  EXPECT_FLOAT_EQ(control->jointTrans->position().z, -3.7f);
  EXPECT_NEAR(control->modifiedHitPoint.z, -4.15f, 1e-3f);
  const engine::Vec3 expected = control->modifiedHitPoint - puck(1).transform().position();
  EXPECT_NEAR(aim->Value.z, expected.z, 0.02f) << "the aim uses the real finger position";
  EXPECT_NEAR(aim->Value.x, 0.1f, 0.02f);
  EXPECT_TRUE(puck(1).transform().find("Cylinder")->sceneObject().activeSelf())
      << "the aim circle shows";

  pointer->release();
  step();
  EXPECT_FALSE(puck(1).transform().find("Cylinder")->sceneObject().activeSelf());
}

TEST_F(PuckControl, OnlyARunningRoundIsHeardAndAPuckLeftHeldIsLetGoAtTheNextPress) {
  ASSERT_TRUE(board);
  // The fixture has already started a round, so it must be ended before a press can go unheard.
  raise("events/OnRoundComplete");
  pressAt(0, -1.0f);
  EXPECT_EQ(selection->selectedPuck.get(), nullptr);
  pointer->release();
  step();

  raise("events/OnRoundStart");
  pressAt(0, -1.0f);
  ASSERT_EQ(selection->selectedPuck.get(), &puck(1).transform());
  // Ending the round while the finger is down means the release is not heard, which leaves both
  // the selection and the attachment behind for the next press to clear.
  raise("events/OnRoundComplete");
  pointer->release();
  step();
  EXPECT_EQ(selection->selectedPuck.get(), &puck(1).transform())
      << "the release came after the round";
  EXPECT_EQ(attachmentPoints(), 1u);

  raise("events/OnRoundStart");
  pressAt(0.6f, -1.8f);
  EXPECT_EQ(selection->selectedPuck.get(), &puck(4).transform());
  step();
  EXPECT_EQ(attachmentPoints(), 1u) << "the old attachment went with the new press";
  // The joint must go along with the attachment, or the first puck would stay tethered while the
  // second is pulled.
  EXPECT_EQ(puck(1).getComponent<engine::ConfigurableJoint>(), nullptr);
  EXPECT_NE(puck(4).getComponent<engine::ConfigurableJoint>(), nullptr);
}

TEST_F(PuckControl, PlayStyleFiguresAverageOverAllPresses) {
  ASSERT_TRUE(board);
  auto now = [&] { return static_cast<float>(rt().time().time); };
  const engine::Vec3 launch = board->find("UserLaunchPoint")->transform().position();

  pressAt(0, -1.0f);
  const float down1 = now();
  // Taken before the drag goes on, because the held puck moves away from where it was picked.
  const float distance1 = engine::distance(launch, puck(1).transform().position());
  // With the release frame this makes 30 frames, a drag of 0.5 s.
  step(29);
  pointer->release();
  step();
  const float up1 = now();
  EXPECT_FLOAT_EQ(stats->pgAvgDelayAfterLaunch, 0.f) << "no delay before the first press";
  EXPECT_NEAR(stats->pgAvglerpTime, up1 - down1, 1e-4f);
  EXPECT_NEAR(stats->pgAvgLerpSpeed, distance1 / (up1 - down1), 1e-3f);

  step(60);
  pressAt(0.6f, -1.8f);
  const float down2 = now();
  const float distance2 = engine::distance(launch, puck(4).transform().position());
  // 61 frames pass between release and press, about 1.017 s; halved over two presses, the first
  // adding zero, that gives about 0.508.
  EXPECT_NEAR(stats->pgAvgDelayAfterLaunch, (down2 - up1) / 2, 1e-4f)
      << "counts the first press too";
  step(9);
  pointer->release();
  step();
  const float up2 = now();
  const float drag = (up1 - down1) + (up2 - down2);
  EXPECT_NEAR(stats->pgAvglerpTime, drag / 2, 1e-4f);
  // The second sample is the total distance over the total drag time, not the second shot's own
  // speed. If both distances were 1, drags of 1/2 s and 1/6 s would give samples of 2 and 3,
  // averaging 2.5.
  EXPECT_NEAR(stats->pgAvgLerpSpeed,
              (distance1 / (up1 - down1) + (distance1 + distance2) / drag) / 2, 1e-3f);
  EXPECT_EQ(control->totalShots, 2);
}

TEST_F(PuckControl, AReleaseWithFrozenTimeAddsNoEndlessSpeed) {
  ASSERT_TRUE(board);
  // The clock stands still, so press and release share one time and the drag lasts zero seconds.
  // Dividing by it would put an infinity or NaN into the running average, which later shots could
  // not bring back to a finite figure.
  rt().time().timeScale = 0;
  pressAt(0, -1.0f);
  pointer->release();
  step();
  EXPECT_TRUE(std::isfinite(stats->pgAvgLerpSpeed));
  EXPECT_FLOAT_EQ(stats->pgAvgLerpSpeed, 0.f);
}

}  // namespace
