// The aim preview on the content board: while a puck is pulled back, dots show the way the shot
// would take, and the last one is where the released puck comes to rest.
#include "game/match/GamePreferences.h"
#include "game/simulation/AimPreviewToggle.h"
#include "game/simulation/PuckTrajectory.h"
#include "tests/game/match/SlingBoard.h"

#include <gtest/gtest.h>

namespace {

using Tamsel::Simulation::PuckTrajectory;
using testing_support::SlingBoard;

// Meets both conditions for the dots, frames being presented and the setting at 1; tests that need
// one of them off change it before they pull.
class AimPreview : public SlingBoard {
 protected:
  AimPreview() {
    rt().screen().presented = true;  // the dots are drawn only where someone sees them
    GamePreferences::store().setInt(PuckTrajectory::kSettingKey, 1);
    // Stays null when the board is missing, so the tests assert `preview` before they use it.
    if (board) preview = board->find("AimPreview")->getComponent<PuckTrajectory>();
  }
  // Removed so that the choice made here doesn't carry over to a later test.
  ~AimPreview() override { GamePreferences::store().remove(PuckTrajectory::kSettingKey); }

  // Holds puck i in the launch area at (x, -3) and pulls the finger back to (x, -3.6).
  void pull(int i, float x) {
    // Nothing else on the way: the others wait in the corners of their halves.
    for (int k = 0, corner = 0; k < 10; ++k) {
      if (k == i) continue;
      const float side = k < 5 ? -1.f : 1.f;
      // This x belongs to the loop; after it, the name means the parameter again.
      const float x = (corner % 2 ? 1.f : -1.f) * (2.1f - 0.5f * static_cast<float>(corner / 4));
      ++corner;
      puck(k).transform().setPosition({x, 0.07f, side * 4.2f});
    }
    step();
    // Read after the step, so that the press lands where the puck now is.
    const engine::Vec3 p = puck(i).transform().position();
    pressAt(p.x, p.z);
    // A fatal failure here leaves only pull(); the test that called it runs on.
    ASSERT_EQ(selection->selectedPuck.get(), &puck(i).transform());
    // Two stages: first to the holding point, then 0.6 further back. The steps after each give the
    // puck time to follow the finger and the preview time to catch up.
    dragTo(x, -3.0f);
    step(30);
    dragTo(x, -3.6f, 1.f);
    step(10);
  }

  // Dot objects on show in the board scene, whether or not the preview still lists them.
  std::size_t activeDots() const {
    // Goes by the name of the scene's root objects, so a dot the preview has dropped from its list
    // but left switched on still counts.
    std::size_t n = 0;
    for (engine::SceneObject* o : board->rootObjects())
      n += o->name() == "AimDot" && o->activeInHierarchy();
    return n;
  }

  PuckTrajectory* preview = nullptr;
};

TEST_F(AimPreview, TheLastDotIsWhereTheShotComesToRest) {
  struct Case {
    const char* name;
    int puck;
    float x;
    bool throughTheGap;
  };
  // The dividing wall stands at z 0 with its gap around x 0, so the shot at x 0 ends on the far
  // side and the one at x 1.2 stays on the near side.
  for (const Case c :
       {Case{"through the gap", 1, 0.f, true}, Case{"into the wall", 2, 1.2f, false}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(preview);
    pull(c.puck, c.x);
    ASSERT_FALSE(preview->dots().empty()) << "dots while the puck is pulled back";
    // Copied before the release, since letting go ends the preview.
    const engine::Vec3 predicted = preview->predictedRest();

    pointer->release();
    advance(5.f);
    EXPECT_TRUE(preview->dots().empty()) << "no dots once the puck is let go";
    const engine::Vec3 rest = puck(c.puck).transform().position();
    EXPECT_EQ(rest.z > 0, c.throughTheGap) << "rest " << rest.x << ", " << rest.z;
    // Both heights are set to 0, so only the distance across the board counts.
    EXPECT_LT(engine::distance({predicted.x, 0, predicted.z}, {rest.x, 0, rest.z}), 0.45f)
        << "predicted " << predicted.x << ", " << predicted.z << "; rest " << rest.x << ", "
        << rest.z;
    // A new round, so that the second case doesn't start from the shot just played.
    raise("events/OnRoundStart");
  }
}

TEST_F(AimPreview, TheDotsFollowAShorterAndALongerPull) {
  ASSERT_TRUE(preview);
  pull(1, 0.f);
  const std::size_t full = preview->dots().size();
  ASSERT_GT(full, 2u);
  EXPECT_EQ(activeDots(), full);

  struct Case {
    const char* name;
    float z;
    bool fewer;
  };
  // The order matters: the first drag shrinks the row of dots and the second, back to the full
  // pull, has to grow it again. Both happen within one hold, without a release between them.
  for (const Case c : {Case{"shorter", -2.75f, true}, Case{"as long again", -3.6f, false}}) {
    SCOPED_TRACE(c.name);
    dragTo(0.f, c.z, 0.02f);
    step(10);
    const engine::Vec3 rest = preview->predictedRest();
    ASSERT_FALSE(preview->dots().empty());
    EXPECT_EQ(preview->dots().size() < full, c.fewer) << preview->dots().size() << " of " << full;
    EXPECT_EQ(activeDots(), preview->dots().size()) << "spare dots went back to the pool";
    const engine::Vec3 last = preview->dots().back()->transform().position();
    EXPECT_LT(engine::distance(last, rest), 1e-4f) << "the last dot is at the new rest";
  }
}

TEST_F(AimPreview, AnObstacleMovedBetweenPreviewsIsWhereItNowStands) {
  ASSERT_TRUE(preview);
  pull(1, 0.f);
  ASSERT_GT(preview->predictedRest().z, 0.f) << "through the gap";
  // Moved after a first preview has already run, so a simulation that kept the wall's earlier
  // position would still predict a shot through the gap.
  board->find("WallLeft")->transform().setPosition({-0.3f, 0, 0});  // across the gap
  // A slightly different pull, so that the prediction is made again.
  dragTo(0.f, -3.5f, 0.02f);
  step(10);
  EXPECT_LT(preview->predictedRest().z, 0.f) << "stopped by the wall";
}

TEST_F(AimPreview, NothingIsSimulatedWhereNoFramesAreShown) {
  ASSERT_TRUE(preview);
  // Switched off before the pull, so no preview has run yet. The simulation scene itself still
  // exists; it just stays empty.
  rt().screen().presented = false;
  pull(1, 0.f);
  EXPECT_TRUE(preview->dots().empty());
  ASSERT_TRUE(preview->simulationScene());
  EXPECT_TRUE(preview->simulationScene()->rootObjects().empty()) << "no copies were made";
}

TEST_F(AimPreview, TheSettingSwitchesItOffAndTheArenaDecidesWithoutOne) {
  ASSERT_TRUE(preview);
  // A stored 0 wins over the default. Only when the key is gone does `onByDefault` decide, as the
  // two checks at the end show.
  GamePreferences::store().setInt(PuckTrajectory::kSettingKey, 0);
  pull(1, 0.f);
  EXPECT_TRUE(preview->dots().empty());

  GamePreferences::store().remove(PuckTrajectory::kSettingKey);
  preview->onByDefault = false;
  EXPECT_FALSE(preview->previewShown());
  preview->onByDefault = true;
  EXPECT_TRUE(preview->previewShown());
}

}  // namespace

namespace {

class AimPreviewSetting : public testing_support::Headless {};

TEST_F(AimPreviewSetting, TheToggleShowsAndSavesTheChoice) {
  GamePreferences::store().remove(PuckTrajectory::kSettingKey);
  auto& o = object("toggle");
  // Kept inactive while it is put together, so that `setting.toggle` is set before the component
  // is enabled and reads the choice.
  o.setActive(false);
  auto& toggle = o.addComponent<engine::ui::Toggle>();
  // Starts as off, so finding it on afterwards proves that the setting component switched it.
  toggle.isOn = false;
  auto& setting = o.addComponent<AimPreviewToggle>();
  setting.toggle = &toggle;
  o.setActive(true);
  EXPECT_TRUE(toggle.isOn) << "on where no choice was made yet";

  setting.SetShown(false);
  // Drops the store held in memory, so the next read comes from the file. The fallback of -1 tells
  // a missing key from a saved 0.
  GamePreferences::reset();
  EXPECT_EQ(GamePreferences::store().getInt(PuckTrajectory::kSettingKey, -1), 0)
      << "saved to the file";
  // Enabling again makes the toggle take up the stored choice.
  o.setActive(false);
  o.setActive(true);
  EXPECT_FALSE(toggle.isOn);
  GamePreferences::store().remove(PuckTrajectory::kSettingKey);
}

}  // namespace
