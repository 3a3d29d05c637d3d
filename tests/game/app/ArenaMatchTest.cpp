// A versus match on a shipped arena, reached the application's way: rounds decided by an emptied
// half and by the round timer, the versus flow's announcements in order, the slow-motion pause,
// the match's end after two round wins and the arena move that follows the trophy count.
#include "engine/core/ScopedBinding.h"
#include "game/ai/AIController.h"
#include "game/core/ValueObjects.h"
#include "game/scenes/MapLoader.h"
#include "game/scenes/MapManager.h"
#include "game/scenes/SelectedLevelData.h"
#include "game/scenes/VersusLevelManager.h"
#include "tests/game/app/Application.h"

#include <fmt/format.h>
#include <memory>

namespace {

using testing_support::Application;

// Writes every announcement of the match it hears as one line.
class Announcements {
 public:
  explicit Announcements(engine::AssetDatabase& assets) {
    listen(assets, "events/OnRoundLoad", [](const Objs& o) {
      return fmt::format("round load {}", o.get<std::int32_t>(1).value_or(-1));
    });
    listen(assets, "events/OnRoundStart", [](const Objs&) { return std::string("round start"); });
    listen(assets, "events/OnRoundComplete", [](const Objs& o) {
      return fmt::format("scores {}-{}", o.get<std::int32_t>(1).value_or(-1),
                         o.get<std::int32_t>(2).value_or(-1));
    });
    auto result = [](const char* what) {
      return [what](const Objs& o) {
        return fmt::format("{} {}: {} {}", what, o.get<std::int32_t>(1).value_or(-1),
                           o.get<bool>(2).value_or(false) ? "player" : "ai",
                           o.get<std::int32_t>(3).value_or(-1));
      };
    };
    listen(assets, "events/OnRoundWonAnim", result("won"));
    listen(assets, "events/OnMatchRoundComplete", result("complete"));
    listen(assets, "events/OnMatchEnded", [](const Objs&) { return std::string("match ended"); });
  }
  std::vector<std::string> lines;
  std::vector<float> timeScales;  // the time scale when each line was heard

 private:
  using Describe = std::function<std::string(const Objs&)>;
  void listen(engine::AssetDatabase& assets, const std::string& name, Describe describe) {
    auto* event = assets.get<Tamsel::Events::EventObject>(name);
    ASSERT_TRUE(event) << name;
    heard_.emplace_back(*event, event->OnResponse, [this, describe](const Objs& objs) {
      lines.push_back(describe(objs));
      timeScales.push_back(engine::time().timeScale);
    });
  }
  std::vector<engine::ScopedBinding> heard_;
};

class ArenaMatch : public Application {
 public:
  void startArena(int arena) {
    boot();
    auto* chosen = rt().assets().get<Tamsel::Map::SelectedLevelData>("map/SelectedLevel");
    chosen->Set("Versus", 0, arena, arena);
    announcements = std::make_unique<Announcements>(rt().assets());
    raise("OnStartGame", Objs{engine::Value(chosen)});
    ASSERT_TRUE(runUntil([&] { return inState("GameResumeState"); }));
    // The opponent sits still: the test moves the pucks itself.
    for (AIController* ai : rt().findAll<AIController>())
      ai->setEnabled(false);
  }
  Map::Versus::VersusLevelManager& level() {
    return *rt().findAll<Map::Versus::VersusLevelManager>().at(0);
  }
  std::string levelState() {
    auto names = level().state->currentStateMap.names();
    return names.size() == 1 ? names[0] : "";
  }
  std::vector<engine::Transform*> pucks() {
    std::vector<engine::Transform*> all;
    for (engine::Rigidbody* body : rt().findAll<engine::Rigidbody>()) {
      if (body->sceneObject().tag() == "Puck") all.push_back(&body->transform());
    }
    return all;
  }
  // Lays every puck in one half, spread out: the other half is empty.
  void clearHalf(bool playerHalf) {
    const float side = playerHalf ? 1.f : -1.f;
    int i = 0;
    for (engine::Transform* puck : pucks()) {
      puck->setPosition({-1.8f + 0.9f * float(i % 5), 0.07f, side * (i < 5 ? 0.9f : 1.7f)});
      ++i;
    }
  }
  // Plays until the level machine is in `state` (at most `seconds` of frames).
  void playUntil(const std::string& state, float seconds = 15) {
    ASSERT_TRUE(runUntil([&] { return levelState() == state; }, seconds))
        << "still in " << levelState() << " waiting for " << state;
  }

  std::unique_ptr<Announcements> announcements;
};

TEST_F(ArenaMatch, RoundsEndByAnEmptiedHalfAndByTheTimerAndTheWonMatchMovesTheArena) {
  startArena(0);
  playUntil("LevelPlayState");
  EXPECT_EQ(stage(), "Game/Versus/Arena1");

  // Round 1: the player's half is emptied.
  clearHalf(true);
  step(2);
  EXPECT_EQ(rt().time().timeScale, 0.3f) << "slow motion after the round";
  playUntil("LevelStartState");
  EXPECT_EQ(rt().time().timeScale, 1.f);
  ASSERT_GE(announcements->lines.size(), 6u);
  EXPECT_EQ(
      std::vector<std::string>(announcements->lines.begin(), announcements->lines.begin() + 6),
      (std::vector<std::string>{"round load 1", "round start", "scores 0-10", "won 1: player 1",
                                "complete 1: player 1", "round load 2"}));
  EXPECT_EQ(announcements->timeScales[3], 1.f) << "the round-won notice comes before the pause";
  EXPECT_EQ(announcements->timeScales[4], 1.f) << "the round-complete notice after it";

  // Round 2: nobody clears a half; the round timer ends it, with every puck back at its start.
  announcements->lines.clear();
  playUntil("LevelPlayState");
  auto* trophies = rt().assets().get<Tamsel::IntObject>("match/TrophyCount");
  trophies->value = 250;  // what a won match's trophies would have made of the count
  const double roundStart = rt().time().time;
  playUntil("LevelCompleteState", 100 / 0.3f);
  EXPECT_NEAR(rt().time().time - roundStart, 90 + 1.5, 0.2) << "90 s of round, 1.5 s of pause";
  EXPECT_EQ(announcements->lines, (std::vector<std::string>{"round start", "scores 5-5",
                                                            "won 2: player 2", "match ended"}))
      << "a tie goes to the player; two round wins end the match";
  EXPECT_TRUE(rt().assets().get<Tamsel::BoolObject>("match/MatchWon")->value);

  // The map moved to the arena of 250 trophies at 100 a step: the next game plays there.
  rt().assets().get<Tamsel::Events::EventObject>("events/OnMatchContinue")->Invoke(Objs{});
  ASSERT_TRUE(runUntil([&] { return rt().scenes().find("Menu") && stage().empty(); }))
      << "continue leaves the game for the menu";
  raise("OnStartGame");
  ASSERT_TRUE(runUntil([&] { return inState("GameResumeState"); }));
  EXPECT_EQ(stage(), "Game/Versus/Arena3");
}

TEST_F(ArenaMatch, TwoOpponentRoundWinsLoseTheMatchWithoutAThirdRound) {
  startArena(1);
  for (int round = 1; round <= 2; ++round) {
    playUntil("LevelPlayState");
    clearHalf(false);
    playUntil(round == 1 ? "LevelStartState" : "LevelFailState");
  }
  EXPECT_EQ(announcements->lines,
            (std::vector<std::string>{"round load 1", "round start", "scores 10-0", "won 1: ai 1",
                                      "complete 1: ai 1", "round load 2", "round start",
                                      "scores 10-0", "won 2: ai 2", "match ended"}));
  EXPECT_FALSE(rt().assets().get<Tamsel::BoolObject>("match/MatchWon")->value);
  EXPECT_EQ(level().currRound.value(), 2);
}

}  // namespace
