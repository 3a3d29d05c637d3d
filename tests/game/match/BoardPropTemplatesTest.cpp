// The prop templates on the content board: two spectators (one through an override), the gap
// walls against the board's rails, a waypoint obstacle and a barrier that stands during rounds.
#include "engine/animation/Tween.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/EventObject.h"
#include "game/match/CapsuleJump.h"
#include "game/match/ColliderController.h"
#include "game/match/MoveAction.h"
#include "tests/support/Headless.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using Tamsel::Events::EventObject;
using testing_support::TempContent;

// Builds, once per test run, a copy of the game's content with an extra scene that places the prop
// templates on the board. Each test's fixture starts a runtime on that copy, loads the scene and
// runs one step. The tests then raise the content's own named events or let frames pass, and check
// components, transforms and ray hits. This exercises the templates' wiring and values together
// with the component code.
const std::string& propsContent() {
  static TempContent dir;
  // The static initializer makes the copy happen on the first call only; later fixtures reuse the
  // directory. It must come after dir, which it fills.
  static const bool filled = [] {
    fs::copy(GAPSHOT_CONTENT_DIR, dir.dir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The second spectator overrides only its name, position and isSupportingAI, so its other
    // values still come from the template. Entries without a name are found below under their
    // template's name.
    dir.write("scenes/PropsBoard.json", R"({"objects": [
      {"template": "Board", "id": "board"},
      {"template": "GapWalls", "id": "walls"},
      {"template": "Spectator", "id": "playerFan", "name": "PlayerFan"},
      {"template": "Spectator", "id": "aiFan", "name": "AiFan", "position": [3.2, 0.5, 1],
       "fields": {"CapsuleJump": {"isSupportingAI": true}}},
      {"template": "MovingObstacle", "id": "obstacle"},
      {"template": "SwitchedBarrier", "id": "barrier"}]})");
    return true;
  }();
  (void)filled;
  return dir.dir();
}

class PropTemplates : public testing_support::Headless {
 public:
  PropTemplates() : Headless(propsContent()) {
    auto loaded = rt().scenes().load("PropsBoard");
    EXPECT_TRUE(loaded) << loaded.error();
    // A failed load leaves board null. A constructor cannot use a fatal assertion to end the test,
    // so each test checks board first, before find dereferences it.
    board = loaded ? loaded.value() : nullptr;
    step();
  }
  engine::SceneObject& find(const char* name) { return *board->find(name); }
  EventObject& event(const char* name) {
    return *rt().assets().get<EventObject>(std::string("events/") + name);
  }
  // Casts from the middle of the gap at height 0.15 along x: -1 finds the left wall's inner edge,
  // 1 the right one's.
  float wallEdge(float direction) {
    constexpr std::uint32_t notPucks = ~(1u << 9);  // the obstacle shoves pucks about
    auto hit = engine::Physics::raycast({0, 0.15f, 0}, {direction, 0, 0}, 3.f, notPucks);
    // A miss returns NaN, which fails any ASSERT_NEAR, so a missing wall cannot pass as a valid
    // edge.
    return hit ? hit->point.x : std::nanf("");
  }

  engine::Scene* board = nullptr;
};

TEST_F(PropTemplates, SpectatorsCheerForTheirOwnSide) {
  ASSERT_TRUE(board);
  CapsuleJump& playerFan = *find("PlayerFan").getComponent<CapsuleJump>();
  CapsuleJump& aiFan = *find("AiFan").getComponent<CapsuleJump>();
  EXPECT_FALSE(playerFan.isSupportingAI);
  EXPECT_TRUE(aiFan.isSupportingAI);
  EXPECT_EQ(aiFan.easeType, engine::Ease::OutQuad);
  event("OnRoundStart").Invoke(Objs{});
  EXPECT_TRUE(playerFan.isRunning && aiFan.isRunning);
  // Eight is above the limit of six, so the player's fan stops, while the AI's fan, which looks at
  // the other score, goes on.
  rt().assets().get<SOR_GameScore>("match/GameScore")->ChangePlayerScore(8);
  EXPECT_FALSE(playerFan.isRunning);
  EXPECT_TRUE(aiFan.isRunning);
  advance(1);
  EXPECT_GT(aiFan.transform().localPosition().y, 0.5f);
  EXPECT_EQ(playerFan.transform().localPosition(), (Vec3{-3.2f, 0.5f, 0}));
}

TEST_F(PropTemplates, TheGapWallsGrowFromTheRailsAndTheGapStaysPassable) {
  ASSERT_TRUE(board);
  const engine::Transform& leftWall = *find("GapWalls").transform().find("WallLeft");
  const engine::Transform& rightWall = *find("GapWalls").transform().find("WallRight");
  float narrowest = 10;
  // Each pass runs 4 + 1 frames, so the loop takes 96 samples over 480 frames.
  for (int i = 0; i < 8 * 60; i += 5) {  // one full sweep there and back
    step(4);
    // Widths set in this frame's updates reach the colliders in the next physics step.
    const float leftEdge = -2.4f + leftWall.localScale().x;
    // A wall's x scale is its width measured inward from the rail at 2.4: a scale of 2.05 puts the
    // edge at 0.35. The scale must be read before the next step, because that step's update
    // changes it again.
    const float rightEdge = 2.4f - rightWall.localScale().x;
    step();
    const float left = wallEdge(-1), right = wallEdge(1);
    ASSERT_NEAR(left, leftEdge, 0.01f);
    ASSERT_NEAR(right, rightEdge, 0.01f);
    narrowest = std::min(narrowest, right - left);
  }
  EXPECT_GT(narrowest, 0.69f) << "never narrower than the board's own gap";
  // The upper bound proves that the walls really close in; walls that never moved would satisfy
  // the lower bound alone.
  EXPECT_LT(narrowest, 0.75f);
}

TEST_F(PropTemplates, TheObstacleTravelsItsLoopKinematically) {
  ASSERT_TRUE(board);
  engine::SceneObject& o = find("MovingObstacle");
  EXPECT_TRUE(o.getComponent<engine::Rigidbody>()->isKinematic);
  // The starting values lie outside the path on the wrong sides, so the first frame replaces both.
  float minX = 10, maxX = -10;
  for (int i = 0; i < 20 * 60; ++i) {
    step();
    const Vec3 p = o.transform().position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    ASSERT_NEAR(p.y, 0.15f, 1e-4f);
    ASSERT_GT(p.z, 0.5f) << "stays in the far half";
  }
  // Both ends must be reached. The tolerance allows for positions being sampled once a frame,
  // which may miss the exact turning point.
  EXPECT_NEAR(minX, -1.6f, 0.02f);
  EXPECT_NEAR(maxX, 1.6f, 0.02f);
  EXPECT_TRUE(o.getComponent<MoveAction>()->enabled());
}

TEST_F(PropTemplates, TheBarrierStandsFromRoundStartToRoundComplete) {
  ASSERT_TRUE(board);
  engine::SceneObject& o = find("SwitchedBarrier");
  engine::Collider* barrier = o.getComponent<Tamsel::ColliderController>()->colliderObj.get();
  // The template's reference must lead to the box on the same object, not to some other collider.
  ASSERT_EQ(barrier, o.getComponent<engine::BoxCollider>());
  EXPECT_FALSE(barrier->enabled());
  event("OnRoundStart").Invoke(Objs{});
  // No step is needed: the handler switches the collider during Invoke.
  EXPECT_TRUE(barrier->enabled());
  event("OnRoundComplete").Invoke(Objs{});
  EXPECT_FALSE(barrier->enabled());
}

}  // namespace
