// The AI opponent template on the content board with real physics: a whole shot through the gap,
// and nothing of the AI left running once its scene is unloaded.
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/ai/AIController.h"
#include "game/ai/AiDifficultyModiferSimple.h"
#include "game/core/EventController.h"
#include "game/match/GamePreferences.h"
#include "game/match/SOR_GameScore.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using Kestrune::Attributes::FloatVariable;
using State = AIController::AiState;
using Tamsel::Events::EventController;
using Tamsel::Events::EventObject;
using testing_support::Headless;
using testing_support::TempContent;

// The game's content with a scene of the board and the AI opponent, both from their templates.
const std::string& boardContent() {
  static TempContent dir;
  static const bool filled = [] {
    fs::copy(GAPSHOT_CONTENT_DIR, dir.dir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    dir.write(
        "scenes/AiBoard.json",
        R"({"objects": [{"template": "Board", "id": "board"}, {"template": "MiddleWall", "id": "wall"},)"
        R"( {"template": "AIOpponent", "id": "ai"}]})");
    return true;
  }();
  (void)filled;
  return dir.dir();
}

class ShotLog : public engine::Component {
 public:
  int shots = 0;
  void Shot(const Objs&) { ++shots; }
};

class AiBoard : public Headless {
 public:
  AiBoard() : Headless(boardContent()) {
    // The opponent keeps the player's all-time averages in the preference store.
    GamePreferences::reset();
    engine::registry()
        .type<ShotLog, engine::Component>("Test.ShotLog")
        .handler<&ShotLog::Shot>("Shot");
    auto loaded = rt().scenes().load("AiBoard");
    EXPECT_TRUE(loaded) << loaded.error();
    board = loaded ? loaded.value() : nullptr;
    if (!board) return;
    ai = board->find("AIOpponent")->getComponent<AIController>();
    difficulty = board->find("AIOpponent")->getComponent<AiDifficultyModiferSimple>();
    userStats = asset<SOR_StatsHolder>("match/PlayerStats");
    aiStats = asset<SOR_StatsHolder>("match/StatsAI");
    log = &add<ShotLog>("log");
    EventController::EventLinker(log, asset<EventObject>("ai/OnAiSlingRelease"), "OnResponse",
                                 "Shot");
    step();  // the pucks settle into their zones
  }

  ~AiBoard() override { GamePreferences::reset(); }

  template <class T>
  T* asset(const std::string& path) {
    return rt().assets().get<T>(path);
  }
  float& tuning(const std::string& name) { return asset<FloatVariable>("ai/" + name)->Value; }
  void raise(const std::string& event) { asset<EventObject>("events/" + event)->Invoke(); }

  void stepUntil(const std::function<bool()>& done, float limit = 5) {
    for (float t = 0; t < limit && !done(); t += frameTime)
      step();
  }
  engine::Scene* board = nullptr;
  AIController* ai = nullptr;
  AiDifficultyModiferSimple* difficulty = nullptr;
  SOR_StatsHolder* userStats = nullptr;
  SOR_StatsHolder* aiStats = nullptr;
  ShotLog* log = nullptr;
};

TEST_F(AiBoard, TheAiSlidesAPuckToALaunchPointWaitsAndFiresItThroughTheGap) {
  ASSERT_TRUE(ai);
  auto* score = asset<SOR_GameScore>("match/GameScore");
  ASSERT_EQ(score->aiScore, 5);
  tuning("AIPositionAccuracy") = 0;
  tuning("AIAngleAccuracy") = 0;
  tuning("AIShootPuckDelay") = 0.4f;
  // The player's pace, from one shot of the player's, at factor 1.
  EXPECT_EQ(userStats->atAvgLerpSpeed, 0.f);  // a first run: nothing stored
  userStats->pgAvgDelayAfterLaunch = 0.5f;
  userStats->pgAvgLerpSpeed = 3;
  asset<EventObject>("match/OnPlayerSlingReleased")->Invoke();
  EXPECT_EQ(userStats->atAvgDelayAfterLaunch, 0.5f);
  EXPECT_EQ(userStats->atAvgLerpSpeed, 3.f);
  EXPECT_EQ(GamePreferences::store().getInt("SlingCount"), 1);
  asset<EventObject>("events/app/OnMapLoaded")
      ->Invoke(Objs{engine::Value(), 1});  // the first level
  raise("OnRoundStart");  // the simple difficulty is not loaded: the tuning values stay

  stepUntil([&] { return ai->aiState != State::idle; });
  engine::Transform* puck = ai->selectedPuck();
  ASSERT_TRUE(puck);
  // Published for the AI's sling, which then leaves this puck alone.
  auto* selection = asset<SOR_SelectedPuckData>("match/SelectedAiPuck");
  EXPECT_EQ(selection->selectedPuck.get(), puck);
  EXPECT_GT(puck->position().z, 0);
  engine::Transform* point =
      asset<SOR_SelectedAiLaunchPoint>("ai/SelectedAiLaunchPoint")->transform.get();
  ASSERT_TRUE(point);
  EXPECT_NE(point->sceneObject().name(), "LaunchPointSpare");
  const Vec3 start = puck->position();
  const float distance = engine::distance(start, point->position());

  advance(0.45f);  // the wait before the move
  EXPECT_LT(engine::distance(puck->position(), start), 1e-3f);
  auto* body = puck->sceneObject().getComponent<engine::Rigidbody>();
  const double slideFrom = rt().time().time;
  stepUntil([&] {
    const Vec3 before = puck->position();
    step();
    EXPECT_LE(engine::distance(before, puck->position()), 3 * frameTime + 1e-4f);
    return puck->position() == point->position();
  });
  ASSERT_EQ(puck->position(), point->position());
  EXPECT_TRUE(body->isKinematic);
  EXPECT_NEAR(rt().time().time - slideFrom, 0.05 + distance / 3, 2.5 * frameTime);

  advance(0.35f);  // the wait before firing: it holds the point
  EXPECT_EQ(puck->position(), point->position());
  EXPECT_EQ(log->shots, 0);
  stepUntil([&] { return log->shots > 0; }, 0.2f);
  ASSERT_EQ(log->shots, 1);
  const double shotAt = rt().time().time;
  EXPECT_EQ(ai->aiState, State::puckShot);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_FLOAT_EQ(aiStats->pgAvgShotForceGenerated, 2500 + 66.666664f);
  EXPECT_GT(aiStats->pgAvglerpTime, 0);
  EXPECT_NEAR(aiStats->pgAvgLerpSpeed, 3, 0.2f);

  step();
  const Vec3 v = body->velocity();
  const Vec3 aim = (Vec3{0, 0.07f, 0} - point->position()).normalized();
  EXPECT_NEAR(v.length(), ai->currentAiShootForce / 60, 0.05f * v.length());
  EXPECT_GT(dot(v.normalized(), aim), 0.999f);

  // Through the gap into the player's half.
  stepUntil([&] { return puck->position().z < 0; }, 0.5f);
  EXPECT_LT(std::abs(puck->position().x), 0.35f);
  stepUntil([&] { return score->aiScore == 4; }, 0.1f);
  EXPECT_EQ(score->aiScore, 4);

  // The turn ends 0.15 s after the shot.
  stepUntil([&] { return ai->aiState == State::idle; }, 0.3f);
  EXPECT_NEAR(rt().time().time - shotAt, 0.15, 1.5 * frameTime);
  EXPECT_EQ(ai->selectedPuck(), nullptr);
  EXPECT_FALSE(selection->selectedPuck);
}

TEST_F(AiBoard, NothingOfTheAiRunsOnceItsSceneIsUnloaded) {
  ASSERT_TRUE(ai);
  userStats->atAvgLerpSpeed = 1;  // a slow slide at the fallback speed
  ai->MapLoaded(Objs{engine::Value(), 1});
  raise("OnRoundLoad");
  raise("OnRoundStart");
  stepUntil([&] { return ai->selectedPuckBody() && ai->selectedPuckBody()->isKinematic; });
  ASSERT_EQ(ai->aiState, State::puckMovingToLaunchZone);
  advance(0.3f);  // mid-slide, with the difficulty writing

  rt().scenes().unload(*board);
  EXPECT_EQ(rt().routines().count(), 0u);
  // Every value the AI and its difficulty write, set to a mark that they would overwrite.
  const char* tunings[] = {"AIPositionAccuracy",
                           "AIAngleAccuracy",
                           "AILerpSpeedMultiplier",
                           "AIMovePuckToLaunchZoneDelay",
                           "AIMovePuckOutOfLaunchZoneDelay",
                           "AIShootPuckDelay"};
  for (const char* t : tunings)
    tuning(t) = -7;
  aiStats->pgAvglerpTime = aiStats->pgAvgLerpSpeed = aiStats->pgAvgShotForceGenerated = -7;
  auto* launch = asset<SOR_SelectedAiLaunchPoint>("ai/SelectedAiLaunchPoint");
  launch->transform = nullptr;
  advance(5);
  for (const char* t : tunings)
    EXPECT_EQ(tuning(t), -7) << t;
  EXPECT_EQ(aiStats->pgAvglerpTime, -7);
  EXPECT_EQ(aiStats->pgAvgShotForceGenerated, -7);
  EXPECT_FALSE(launch->transform);
  EXPECT_EQ(log->shots, 0);
}

}  // namespace
