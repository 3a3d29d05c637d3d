// A match pays on the shipped content: a win pays the base reward with the reward bonus and the
// crowd into the saved cash wallet, the result popup counts the same amount up on the winning
// row, and the match count grows.
#include "engine/physics/components/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AIController.h"
#include "game/core/ValueObjects.h"
#include "game/persistence/SaveUtility.h"
#include "game/scenes/VersusLevelManager.h"
#include "tests/game/app/Application.h"

namespace {

using testing_support::Application;

class MatchReward : public Application {
 public:
  std::string levelState() {
    auto& level = *rt().findAll<Map::Versus::VersusLevelManager>().at(0);
    auto names = level.state->currentStateMap.names();
    return names.size() == 1 ? names[0] : "";
  }
  // Every puck in the opponent's half: the player's half is empty.
  void emptyPlayerHalf() {
    int i = 0;
    for (engine::Rigidbody* body : rt().findAll<engine::Rigidbody>()) {
      if (body->sceneObject().tag() != "Puck") continue;
      body->transform().setPosition({-1.8f + 0.9f * float(i % 5), 0.07f, i < 5 ? 0.9f : 1.7f});
      ++i;
    }
  }
  engine::SceneObject* named(const std::string& name) {
    for (engine::ui::RectTransform* r : rt().findAll<engine::ui::RectTransform>())
      if (r->sceneObject().name() == name) return &r->sceneObject();
    return nullptr;
  }
};

TEST_F(MatchReward, AWonMatchPaysTheBuffedRewardAndThePopupCountsItUp) {
  boot();
  raise("OnStartGame");
  ASSERT_TRUE(runUntil([&] { return inState("GameResumeState"); }));
  for (AIController* ai : rt().findAll<AIController>())
    ai->setEnabled(false);
  for (const char* next : {"LevelStartState", "LevelCompleteState"}) {
    ASSERT_TRUE(runUntil([&] { return levelState() == "LevelPlayState"; }, 15));
    emptyPlayerHalf();
    ASSERT_TRUE(runUntil([&] { return levelState() == next; }, 15)) << next;
  }
  // Base 10, reward bonus 0.1 at level 1, a crowd of 1 + 5.
  auto* cash = rt().assets().get<Tamsel::FloatObject>("economy/Cash");
  EXPECT_FLOAT_EQ(cash->value, 66);
  float saved = 0;
  ASSERT_TRUE(Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter("cash", saved));
  EXPECT_FLOAT_EQ(saved, 66);
  EXPECT_EQ(rt().assets().get<Tamsel::IntObject>("economy/MatchCount")->value, 1);

  runUntil([] { return false; }, 2.5f);
  engine::SceneObject* win = named("WinReward");
  engine::SceneObject* loss = named("LossReward");
  ASSERT_TRUE(win && loss);
  EXPECT_EQ(named("WinRewardCash")->getComponent<engine::ui::Label>()->text, "+66");
  EXPECT_GT(win->getComponent<engine::ui::CanvasGroup>()->alpha, 0.9f) << "the winning row shows";
  EXPECT_EQ(loss->getComponent<engine::ui::CanvasGroup>()->alpha, 0.f);
}

}  // namespace
