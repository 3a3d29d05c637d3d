// The scripted player on the content board: it plays through the pointer alone, and its release
// fires the sling with the force the rules give the pull.
#include "app/ScriptedPlayer.h"
#include "tests/game/match/SlingBoard.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::SlingBoard;

class ScriptedPlayerOnTheBoard : public SlingBoard {
 public:
  ScriptedPlayerOnTheBoard() {
    if (!board) return;
    auto* released = rt().assets().get<Tamsel::Events::EventObject>("match/OnPlayerSlingReleased");
    released->OnResponse.add({this,
                              [](void* self, const Objs&) {
                                auto* t = static_cast<ScriptedPlayerOnTheBoard*>(self);
                                t->firedPuck = t->sling->puck.get();
                                if (t->firedPuck) t->firedAt = t->firedPuck->position();
                              },
                              {}});
  }
  engine::Transform* firedPuck = nullptr;
  engine::Vec3 firedAt;
};

TEST_F(ScriptedPlayerOnTheBoard, PlaysAShotThroughThePointerWithTheSlingsForce) {
  ASSERT_TRUE(board);
  ScriptedPlayer player(rt(), *pointer, 1.f, 7);
  for (int i = 0; i < 600 && !firedPuck; ++i) {
    player.update();
    step();
  }
  ASSERT_TRUE(firedPuck) << "the player pressed, carried, aimed and let go";
  EXPECT_LT(firedAt.z, -2.25f) << "fired from behind the band line";
  const engine::Vec3 aimed = aim->Value;

  player.update();
  step();  // the sling's acceleration is applied in the next step
  auto* body = firedPuck->getComponent<engine::Rigidbody>();
  const float pull = std::abs(2.25f - std::abs(firedAt.z));
  const float dt = rt().time().fixedDeltaTime;
  const engine::Vec3 expected =
      -aimed.normalized() * (sling->currentForceStrength * pull * dt * std::exp(-body->drag * dt));
  EXPECT_NEAR(body->velocity().z, expected.z, 0.05f * std::abs(expected.z));
  EXPECT_NEAR(body->velocity().x, expected.x, 0.5f);
  EXPECT_GT(body->velocity().z, 10.f) << "towards the gap";
}

// The first of the longest runs by a plain scan from the left.
OpenRun widestByScan(const std::vector<bool>& open) {
  OpenRun best;
  int runStart = -1;
  const int count = static_cast<int>(open.size());
  for (int i = 0; i <= count; ++i) {
    const bool isOpen = i < count && open[static_cast<std::size_t>(i)];
    if (isOpen && runStart < 0) runStart = i;
    if (!isOpen && runStart >= 0) {
      if (i - runStart > best.length) best = {runStart, i - runStart};
      runStart = -1;
    }
  }
  return best;
}

// Every pattern of open and closed lines up to 13 wide: the skipping search finds the run a plain
// scan finds (the earlier of two as long), and neither search asks about a line twice.
TEST(OpenLines, SearchesAgreeWithAPlainScanOnEveryPattern) {
  for (int count = 0; count <= 13; ++count) {
    for (unsigned bits = 0; bits < (1u << count); ++bits) {
      std::vector<bool> open(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i)
        open[static_cast<std::size_t>(i)] = (bits >> i) & 1u;
      std::vector<int> asked(static_cast<std::size_t>(count));
      const auto ask = [&](int i) {
        ++asked.at(static_cast<std::size_t>(i));
        return static_cast<bool>(open[static_cast<std::size_t>(i)]);
      };
      const auto twice = [&] {
        return std::any_of(asked.begin(), asked.end(), [](int n) { return n > 1; });
      };
      const std::string pattern =
          std::to_string(count) + " lines, open bits " + std::to_string(bits);

      const OpenRun expected = widestByScan(open);
      const OpenRun run = widestOpenRun(count, ask);
      ASSERT_EQ(run.length, expected.length) << pattern;
      ASSERT_EQ(run.start, expected.start) << pattern;
      ASSERT_FALSE(twice()) << pattern;

      std::fill(asked.begin(), asked.end(), 0);
      const int some = someOpenIndex(count, ask);
      if (bits == 0) {
        ASSERT_EQ(some, -1) << pattern;
      } else {
        ASSERT_TRUE(some >= 0 && open[static_cast<std::size_t>(some)]) << pattern;
      }
      ASSERT_FALSE(twice()) << pattern;
    }
  }
}

}  // namespace
