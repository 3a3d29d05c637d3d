// The content board with real physics: pucks slid through the gap move the score.
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/EventController.h"
#include "game/match/PuckZoneManager.h"
#include "game/match/ScoreManager.h"
#include "tests/support/Headless.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Tamsel::Events::EventController;
using Tamsel::Events::EventObject;
using testing_support::Headless;

class Notices : public engine::Component {
 public:
  std::vector<std::string> log;
  std::vector<Objs> completes;
  void Complete(const Objs& objs) {
    log.push_back("complete");
    completes.push_back(objs);
  }
  void PlayerWin(const Objs&) { log.push_back("player wins"); }
  void Crossed(const Objs&) { log.push_back("shot crossed"); }
  void AiWin(const Objs&) { log.push_back("ai wins"); }
};

class ScoringBoard : public Headless {
 public:
  ScoringBoard() {
    engine::registry()
        .type<Notices, engine::Component>("Test.Notices")
        .handler<&Notices::Complete>("Complete")
        .handler<&Notices::PlayerWin>("PlayerWin")
        .handler<&Notices::AiWin>("AiWin")
        .handler<&Notices::Crossed>("Crossed");
    auto loaded = rt().scenes().load("Board");
    EXPECT_TRUE(loaded) << loaded.error();
    board = loaded ? loaded.value() : nullptr;
    score = rt().assets().get<SOR_GameScore>("match/GameScore");
    notices = &add<Notices>("notices");
    link("events/OnRoundComplete", "Complete");
    link("events/OnPlayerWin", "PlayerWin");
    link("events/OnAiWin", "AiWin");
    link("events/OnPlayerShotCrossed", "Crossed");
    step();  // pucks settle into their zones
  }
  void link(const std::string& asset, const std::string& handler) {
    EventController::EventLinker(notices, rt().assets().get<EventObject>(asset), "OnResponse",
                                 handler);
  }
  void raise(const std::string& asset) { rt().assets().get<EventObject>(asset)->Invoke(); }

  // Slides a puck from just before the gap through it, checking the sum every frame.
  void slideThroughGap(int puck, float towardsZ) {
    engine::SceneObject* p = board->find("Puck" + std::to_string(puck));
    ASSERT_TRUE(p);
    p->transform().setPosition({0, 0.07f, -0.6f * towardsZ});
    p->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 6.f * towardsZ});
    for (int i = 0; i < 150; ++i) {
      step();
      ASSERT_EQ(score->playerScore + score->aiScore, 10);
    }
  }

  // Slides the pucks still in the player's half through the gap until it is empty.
  void emptyPlayerHalf() {
    for (int tries = 0; tries < 20 && score->playerScore > 0; ++tries) {
      for (int puck = 0; puck < 10; ++puck) {
        if (board->find("Puck" + std::to_string(puck))->transform().position().z < 0) {
          slideThroughGap(puck, +1);
          break;
        }
      }
    }
  }

  engine::Scene* board = nullptr;
  SOR_GameScore* score = nullptr;
  Notices* notices = nullptr;
};

TEST_F(ScoringBoard, EmptyingAHalfCompletesTheRoundOnceBeforeTheWinNotice) {
  ASSERT_TRUE(board);
  EXPECT_EQ(score->playerScore, 5);
  EXPECT_EQ(score->aiScore, 5);
  emptyPlayerHalf();
  EXPECT_EQ(score->playerScore, 0);
  EXPECT_EQ(score->aiScore, 10);
  ASSERT_EQ(notices->log, (std::vector<std::string>{"complete", "player wins"}));
  EXPECT_EQ(notices->completes[0].get<std::int32_t>(1), 0);
  EXPECT_EQ(notices->completes[0].get<std::int32_t>(2), 10);
  EXPECT_NE(notices->completes[0].object<ScoreManager>(0), nullptr);

  // Closed until the next round start: a puck sent back and the timer change nothing.
  slideThroughGap(0, -1);
  raise("events/OnRoundTimerEnded");
  EXPECT_EQ(notices->log.size(), 2u);
  raise("events/OnRoundStart");
  emptyPlayerHalf();
  EXPECT_EQ(notices->log,
            (std::vector<std::string>{"complete", "player wins", "complete", "player wins"}));
}

TEST_F(ScoringBoard, TheRoundTimerEndsARoundWithBothHalvesOccupied) {
  ASSERT_TRUE(board);
  slideThroughGap(7, -1);  // an AI puck into the player's half
  EXPECT_EQ(score->playerScore, 6);
  raise("events/OnRoundTimerEnded");
  ASSERT_EQ(notices->log, (std::vector<std::string>{"complete"}));
  EXPECT_EQ(notices->completes[0].get<std::int32_t>(1), 6);
  EXPECT_EQ(notices->completes[0].get<std::int32_t>(2), 4);
  raise("events/OnRoundTimerEnded");
  EXPECT_EQ(notices->log.size(), 1u);
}

TEST_F(ScoringBoard, TheHitZoneListsThePucksInTheAisLaunchArea) {
  ASSERT_TRUE(board);
  auto* hits = rt().assets().get<SOR_PuckPosTracker>("match/AIHitZonePucks");
  EXPECT_TRUE(hits->pucks.empty());
  engine::SceneObject* p = board->find("Puck2");
  p->transform().setPosition({0, 0.07f, 3.0f});
  step(3);
  ASSERT_EQ(hits->pucks.size(), 1u);
  EXPECT_EQ(hits->pucks[0].get(), &p->transform());
}

TEST_F(ScoringBoard, APuckGrazingTheOtherHalfNeitherEmptiesNorFillsAHalf) {
  ASSERT_TRUE(board);
  for (int puck = 5; puck < 9; ++puck)
    board->find("Puck" + std::to_string(puck))
        ->transform()
        .setPosition({-1.8f + 0.9f * static_cast<float>(puck - 5), 0.07f, -3.f});
  step(3);
  ASSERT_EQ(score->aiScore, 1);
  // Puck9 touches the player's volume across the gap with its centre still in the AI's half.
  board->find("Puck9")->transform().setPosition({0, 0.07f, 0.1f});
  step(3);
  EXPECT_EQ(score->playerScore, 9);
  EXPECT_EQ(score->aiScore, 1);
  EXPECT_TRUE(notices->log.empty());
}

// Praise is for the player's own shots during play: not for pucks put back between rounds, nor
// for a puck arriving long after the shot.
TEST_F(ScoringBoard, OnlyAPlayersShotArrivingDuringPlayIsAnnounced) {
  ASSERT_TRUE(board);
  struct Case {
    const char* what;
    bool roundStarted, shot;
    float waitAfterShot;
    bool announced;
  };
  const Case cases[] = {{"a shot during play", true, true, 0, true},
                        {"a crossing with no shot", true, false, 0, false},
                        {"a shot before the round starts", false, true, 0, false},
                        {"a puck arriving long after the shot", true, true, 3, false}};
  int puck = 0;
  for (const Case& c : cases) {
    notices->log.clear();
    raise("events/OnRoundComplete");
    if (c.roundStarted) raise("events/OnRoundStart");
    if (c.shot) raise("match/OnPlayerSlingReleased");
    advance(c.waitAfterShot);
    slideThroughGap(puck++, +1);
    const bool announced = std::count(notices->log.begin(), notices->log.end(), "shot crossed");
    EXPECT_EQ(announced, c.announced) << c.what;
  }
}

// Rounds on the content board: pucks thrown about, slid back to their starts, resized and made
// kinematic between rounds. After every settling step each zone lists exactly the pucks whose
// position lies in its half, once each, and the score asset agrees.
TEST_F(ScoringBoard, ZoneListsMatchThePucksPositionsThroughRounds) {
  ASSERT_TRUE(board);
  auto* userZone = rt().assets().get<SOR_PuckPosTracker>("match/PlayerZonePucks");
  auto* aiZone = rt().assets().get<SOR_PuckPosTracker>("match/AIZonePucks");
  std::vector<engine::SceneObject*> pucks;
  for (int i = 0; i < 10; ++i)
    pucks.push_back(board->find("Puck" + std::to_string(i)));

  auto settle = [&] {
    for (int i = 0; i < 600; ++i) {
      step();
      bool still = true;
      for (auto* p : pucks)
        still = still && p->getComponent<engine::Rigidbody>()->velocity().lengthSquared() < 1e-4f;
      if (still && i > 10) break;
    }
  };
  auto check = [&](const std::string& when) {
    SCOPED_TRACE(when);
    int inUser = 0, inAi = 0;
    for (auto* p : pucks)
      (p->transform().position().z < 0 ? inUser : inAi) += 1;
    auto distinct = [](const SOR_PuckPosTracker& t) {
      std::vector<const engine::Transform*> seen;
      for (const auto& r : t.pucks)
        if (std::find(seen.begin(), seen.end(), r.get()) == seen.end()) seen.push_back(r.get());
      return seen.size();
    };
    EXPECT_EQ(userZone->pucks.size(), static_cast<std::size_t>(inUser));
    EXPECT_EQ(aiZone->pucks.size(), static_cast<std::size_t>(inAi));
    EXPECT_EQ(distinct(*userZone), userZone->pucks.size());
    EXPECT_EQ(distinct(*aiZone), aiZone->pucks.size());
    EXPECT_EQ(score->playerScore, inUser);
    EXPECT_EQ(score->aiScore, inAi);
  };

  check("at the start");
  for (int round = 0; round < 3; ++round) {
    // Shots through the gap both ways, some hard enough to bounce off the far rail.
    for (int i = 0; i < 10; ++i) {
      const float towards = (i + round) % 3 == 0 ? -1.f : 1.f;
      pucks[i]->transform().setPosition({0, 0.07f, -0.6f * towards});
      pucks[i]->getComponent<engine::Rigidbody>()->setVelocity(
          {0.4f * (i % 3 - 1), 0, (4.f + i) * towards});
      step(20);
    }
    settle();
    check("after the shots of round " + std::to_string(round + 1));
    // Resized, as the puck-size upgrade does when an arena loads.
    for (auto* p : pucks)
      p->transform().setLocalScale({0.45f - 0.05f * round, 1, 0.45f - 0.05f * round});
    settle();
    check("after resizing");
    raise("events/OnRoundLoad");
    settle();
    step(60);
    check("after the pucks slid back");
    raise("events/OnRoundStart");
    settle();
    check("at the round start");
  }
}

}  // namespace
