// The scripted player on the content board: it plays through the pointer alone, and its release
// fires the sling with the force the rules give the pull.
#include "app/ScriptedPlayer.h"
#include "tests/game/match/SlingBoard.h"

#include <cmath>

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

}  // namespace
