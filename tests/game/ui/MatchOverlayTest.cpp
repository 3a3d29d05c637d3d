/*
 * Exercises the match overlay's widgets in a headless runtime: the score texts, the round-win
 * markers and the floating praise words. The Overlay fixture supplies two word templates and a
 * controller with one state and one Open parameter, so a marker's reaction can be read back as a
 * plain bool. Praise builds on it with a single spawner whose words appear as children of its
 * object and vanish as frames advance. The tests call the handlers directly with hand-built
 * argument lists instead of raising events.
 */
#include "engine/animation/Animator.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/match/SOR_GameScore.h"
#include "game/ui/DisplayScoreText.h"
#include "game/ui/FloatingTextInstantiator.h"
#include "game/ui/RoundWinMarker.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <set>

namespace {

using engine::ui::Label;

class Overlay : public testing_support::HeadlessWithContent {
 protected:
  Overlay() {
    // The label sits on a child here and on the root in UiWord, which also has a RectTransform, so
    // the two templates cover both label places and both ways of positioning a word.
    content().write(
        "templates/Word.json",
        R"({"name": "Word", "children": [{"components": [{"class": "engine.ui.Label"}]}]})");
    content().write("templates/UiWord.json", R"({"name": "UiWord", "components": [
      {"class": "engine.ui.RectTransform", "fields": {"anchoredPosition": [0, 300]}},
      {"class": "engine.ui.Label"}]})");
    auto& c = rt().assets().create<engine::AnimatorController>("Open");
    c.parameters.push_back({"Open", engine::AnimatorParameterType::Bool, false, 0});
    c.states.push_back({"idle", nullptr, 1});
    openable = &c;
  }
  template <class T>
  T& marker(bool isUser, std::int32_t roundTarget = 0) {
    auto& o = object("marker");
    auto& a = o.addComponent<engine::Animator>();
    a.controller = openable;
    T& m = o.addComponent<T>();
    m.animator = &a;
    m.isUser = isUser;
    // The assignment is compiled for crowns alone, so other marker types can share this helper
    // without having the field.
    if constexpr (std::is_same_v<T, UICrownController>) m.roundTarget = roundTarget;
    return m;
  }
  static bool open(RoundWinMarker& m) { return m.animator->GetBool("Open"); }
  // The versus flow's round result: [state, round, player won, the winner's win count].
  static Objs roundWon(bool player, std::int32_t wins) {
    return Objs{"state", std::int32_t{1}, player, wins};
  }
  engine::AnimatorController* openable = nullptr;
};

TEST_F(Overlay, ScoreChangesRewriteBothFigures) {
  auto& score = rt().assets().create<SOR_GameScore>("score");
  auto& display = add<DisplayScoreText>("score");
  display.playerText = &add<Label>("player");
  display.aiText = &add<Label>("ai");
  display.gameScore = &score;
  score.playerScore = 3;
  score.aiScore = 7;
  display.ScoreChanged();
  EXPECT_EQ(display.playerText->text, "3");
  EXPECT_EQ(display.aiText->text, "7");
  display.playerText->text = "stale";
  display.ScoreChanged();
  EXPECT_EQ(display.playerText->text, "3") << "unchanged figures are written too";
}

TEST_F(Overlay, TheKthCrownOfTheWinningSideLightsAndTagsFollowTheWinner) {
  auto& player1 = marker<UICrownController>(true, 1);
  auto& player2 = marker<UICrownController>(true, 2);
  auto& ai2 = marker<UICrownController>(false, 2);
  auto& playerTag = marker<UIPlayerTagController>(true);
  auto& aiTag = marker<UIPlayerTagController>(false);
  for (RoundWinMarker* m :
       std::initializer_list<RoundWinMarker*>{&player1, &player2, &ai2, &playerTag, &aiTag})
    m->UpdateAnim(roundWon(true, 2));
  // Target 1 against a count of 2 stays shut, so the count must equal the target, not just reach
  // it. ai2 has the right target but belongs to the losing side.
  EXPECT_FALSE(open(player1));
  EXPECT_TRUE(open(player2));
  EXPECT_FALSE(open(ai2));
  EXPECT_TRUE(open(playerTag));
  EXPECT_FALSE(open(aiTag));
  aiTag.UpdateAnim(Objs{"state", std::int32_t{1}});  // too short a list
  EXPECT_FALSE(open(aiTag));
}

class Praise : public Overlay {
 protected:
  Praise() {
    frameTime = 0.1f;
    auto& o = object("Praise");
    // Three different coordinates, so a word left at the origin or placed with swapped axes fails
    // the position checks.
    o.transform().setPosition({1, 2, 3});
    words = &o.addComponent<FloatingTextInstantiator>();
    words->floatTextTemplate = rt().assets().loadTemplate("Word").value();
  }
  std::size_t shown() const { return words->sceneObject().transform().children().size(); }
  FloatingTextInstantiator* words = nullptr;
};

TEST_F(Praise, OneWordAtATimeAndANewOneAfterTheLastIsGone) {
  words->BorderCross();
  advance(0.3f);
  words->BorderCross();
  step();
  EXPECT_EQ(shown(), 1u);
  // The second crossing came while the first word was up and added none. With 0.3, one frame of
  // 0.1 and this 0.8, about 1.2 has passed since the first crossing.
  advance(0.8f);
  EXPECT_EQ(shown(), 0u);
  EXPECT_FALSE(words->isAlreadyRunning);
  words->BorderCross();
  EXPECT_EQ(shown(), 1u);
}

TEST_F(Praise, WordsComeFromTheListAndLandOnALineAroundThePosition) {
  const std::vector<std::string> list = FloatingTextInstantiator::defaultFeedbacks();
  ASSERT_EQ(list.size(), 20u);
  const std::set<std::string> known(list.begin(), list.end());
  for (int i = 0; i < 30; ++i) {
    words->BorderCross();
    engine::SceneObject* word = words->currentFloatText.get();
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(known.count(word->getComponentInChildren<Label>()->text));
    const engine::Vec3 p = word->transform().position();
    // The word may stray along x only, here between 0.5 and 1.5; y and z must keep the spawner's
    // own values.
    EXPECT_LE(std::abs(p.x - 1), 0.5f);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 3);
    // Lets the word run out, since a crossing during a live word starts no new one.
    advance(1.1f);
  }
}

TEST_F(Praise, AnInterfaceWordIsOffsetOnItsRectangle) {
  words->floatTextTemplate = rt().assets().loadTemplate("UiWord").value();
  // With 0 for y the template's 300 must survive, while x may move up to 40 either way from the
  // template's 0.
  words->randomizeIntensity = {40, 0, 0};
  words->BorderCross();
  auto* rect = words->currentFloatText->getComponent<engine::ui::RectTransform>();
  EXPECT_LE(std::abs(rect->anchoredPosition().x), 40.f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300);
  EXPECT_FALSE(words->currentFloatText->getComponent<Label>()->text.empty());
}

TEST_F(Praise, WithoutATemplateCrossingsShowNothing) {
  words->floatTextTemplate = nullptr;
  words->BorderCross();
  EXPECT_EQ(shown(), 0u);
  // A crossing that starts no word must not leave the flag set, as it marks a word in progress.
  EXPECT_FALSE(words->isAlreadyRunning);
}

}  // namespace
