// The puck's props: the return to its start position around a round, and its size from the
// puck-size upgrade or, for the AI's pucks, from the levels played.
#include "engine/core/Runtime.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/match/MovePuckToStartPos.h"
#include "game/match/PuckSizeController.h"
#include "tests/support/Headless.h"

namespace {

using engine::Vec3;

class PuckProps : public testing_support::Headless {
 public:
  // A puck of diameter 1 at scale one, floating (no gravity) so that only the props move it.
  engine::SceneObject& puck(Vec3 at) {
    engine::SceneObject& o = object("puck");
    o.transform().setPosition(at);
    o.addComponent<engine::Rigidbody>().setUseGravity(false);
    o.addComponent<engine::CylinderCollider>().height = 0.1f;
    return o;
  }
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PuckProps, ARoundLoadSlidesThePuckHomeKinematicallyAndTheRoundStartReleasesIt) {
  engine::SceneObject& p = puck({1, 0.07f, -2});
  auto& home = p.addComponent<MovePuckToStartPos>();
  auto& body = *p.getComponent<engine::Rigidbody>();
  home.LevelLoad(Objs{});
  EXPECT_EQ(home.startPos, (Vec3{1, 0.07f, -2}));

  p.transform().setPosition({1, 0.07f, 2});  // played over to the far half
  step();  // as in the game, the notice comes within a frame of 1/60 s
  home.RoundLoad(Objs{});
  EXPECT_TRUE(body.isKinematic);
  // 20 units per second: a third of a unit per frame, whole at the last.
  expectNear(p.transform().position(), {1, 0.07f, 2 - 1 / 3.f});
  step(10);
  expectNear(p.transform().position(), {1, 0.07f, 2 - 11 / 3.f}, 1e-4f);
  step(2);
  EXPECT_EQ(p.transform().position(), home.startPos);
  EXPECT_TRUE(body.isKinematic) << "held until the round starts";

  step(30);
  home.RoundStart(Objs{});
  EXPECT_FALSE(body.isKinematic);
  EXPECT_EQ(p.transform().position(), home.startPos);
}

TEST_F(PuckProps, APuckAlreadyHomeStaysAsItWasUntilTheRoundStarts) {
  engine::SceneObject& p = puck({-1, 0.07f, -1});
  auto& home = p.addComponent<MovePuckToStartPos>();
  home.LevelLoad(Objs{});
  home.RoundLoad(Objs{});
  step(5);
  EXPECT_FALSE(p.getComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_EQ(p.transform().position(), home.startPos);
}

TEST_F(PuckProps, ARoundStartDuringTheSlidePutsThePuckHomeAndEndsTheSlide) {
  engine::SceneObject& p = puck({0, 0, 0});
  auto& home = p.addComponent<MovePuckToStartPos>();
  home.LevelLoad(Objs{});
  p.transform().setPosition({0, 0, 5});
  step();
  home.RoundLoad(Objs{});
  home.RoundLoad(Objs{});  // a second load restarts the slide rather than adding one
  step();
  // Each load steps at once, and one slide steps in the frame: three thirds, not four.
  expectNear(p.transform().position(), {0, 0, 4});
  home.RoundStart(Objs{});
  step(3);
  EXPECT_EQ(p.transform().position(), Vec3::zero());
  EXPECT_FALSE(p.getComponent<engine::Rigidbody>()->isKinematic);
}

TEST_F(PuckProps, SizesComeFromTheUpgradeOrFromTheLevelsPlayed) {
  auto& upgrade = rt().assets().create<LevelBuffData>("puckSize");
  struct Case {
    const char* what;
    bool isAi;
    std::int32_t level;  // of the upgrade
    Objs message;        // of the map load
    float diameter;      // expected local x and z
  };
  const Objs atCounter3{engine::Value(), engine::Value(std::int32_t{3})};
  const Case cases[] = {
      {"upgrade level 1 keeps the full size", false, 1, atCounter3, 0.45f},
      {"upgrade level 3", false, 3, atCounter3, 0.43f},
      {"AI at spawn counter 3: the fourth step", true, 1, atCounter3, 0.41f},
      {"AI at counter 0", true, 1, Objs{engine::Value(), engine::Value(std::int32_t{0})}, 0.44f},
      {"AI past the table: its last step", true, 1,
       Objs{engine::Value(), engine::Value(std::int32_t{80})}, 0.35f},
      {"AI at a negative counter: its first step", true, 1,
       Objs{engine::Value(), engine::Value(std::int32_t{-4})}, 0.44f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject& p = object(c.what);
    auto& size = p.addComponent<PuckSizeController>();
    size.isAi = c.isAi;
    size.levelBuffData = &upgrade;
    upgrade.level = c.level;
    size.MapLoaded(c.message);
    expectNear(p.transform().localScale(), {c.diameter, 0.04f, c.diameter});
  }
}

TEST_F(PuckProps, WithoutItsInputsThePuckKeepsItsSize) {
  engine::SceneObject& ai = object("ai");
  auto& aiSize = ai.addComponent<PuckSizeController>();
  aiSize.isAi = true;
  aiSize.MapLoaded(Objs{engine::Value()});  // no spawn counter
  aiSize.MapLoaded(Objs{engine::Value(), engine::Value(2.5f)});
  engine::SceneObject& player = object("player");
  player.addComponent<PuckSizeController>().MapLoaded(Objs{});  // no upgrade asset
  EXPECT_EQ(ai.transform().localScale(), Vec3::one());
  EXPECT_EQ(player.transform().localScale(), Vec3::one());

  aiSize.aiReductionValLevel.clear();  // an empty table shrinks nothing
  aiSize.MapLoaded(Objs{engine::Value(), engine::Value(std::int32_t{3})});
  expectNear(ai.transform().localScale(), {0.45f, 0.04f, 0.45f});
}

TEST_F(PuckProps, ThePhysicsFeelsTheNewSize) {
  engine::SceneObject& p = puck({0, 0, 0});
  auto& size = p.addComponent<PuckSizeController>();
  size.isAi = true;
  size.startScale = {1, 1, 1};
  step();
  // A ray down at 0.45 from the centre touches a puck of radius 0.5, not one of 0.4.
  const auto hitAt = [] {
    return engine::Physics::raycast({0.45f, 1, 0}, {0, -1, 0}, 2.f).has_value();
  };
  EXPECT_TRUE(hitAt());
  size.MapLoaded(Objs{engine::Value(), engine::Value(std::int32_t{47})});  // step 12: 0.12
  step();
  EXPECT_FALSE(hitAt());
  EXPECT_TRUE(engine::Physics::raycast({0.43f, 1, 0}, {0, -1, 0}, 2.f).has_value());
}

}  // namespace
