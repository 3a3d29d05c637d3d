// The AI's run-time difficulty: variation combos over a round, the two difficulty components.
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "game/ai/AiDifficultyModiferSimple.h"
#include "game/ai/AiDifficultyModifier.h"
#include "game/core/EventObject.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Kestrune::Attributes::FloatVariable;
using Tamsel::Events::EventData;
using Tamsel::Events::EventObject;
using testing_support::Headless;

// Fixture that gives both difficulty components the same six float assets as outputs and the same
// score asset as input. A test wires a component with `simple` or `scripted`, calls its round
// handlers directly, advances simulated time and reads `values()`. Marking the outputs with `fill`
// beforehand is how a test tells a write from no write.
class Difficulty : public Headless {
 public:
  Difficulty() {
    // The reference to the pointer matters: a plain `auto* v` would leave the array itself full of
    // nulls.
    for (auto*& v : vars)
      v = &rt().assets().create<FloatVariable>();
    score = &rt().assets().create<SOR_GameScore>("score");
    // 5 equals the default threshold of `variation`, and only a score above the threshold selects
    // the Winning set, so tests start on the Losing values unless they change the score.
    score->ChangeAiScore(5);
  }

  // A variation whose values tell the set and the variation apart: `base` + 1 (position),
  // + 2 (angle), + 3 (lerp), + 4 (move delay), + 5 (clearing), + 6 (firing); Losing adds 0.5.
  SOE_DifficultyVariation& variation(float base, int threshold = 5) {
    auto& v = rt().assets().create<SOE_DifficultyVariation>();
    v.positionAccuracyWhenPlayerWinning = base + 1;
    v.positionAccuracyWhenLosing = base + 1.5f;
    v.angleAccuracyWhenWinning = base + 2;
    v.angleAccuracyWhenLosing = base + 2.5f;
    v.lerpSpeedMultiplierWhenWinning = base + 3;
    v.lerpSpeedMultiplierWhenLosing = base + 3.5f;
    v.movePuckToLaunchPosDelayMultiplierWhenWinning = base + 4;
    v.movePuckToLaunchPosDelayMultiplierWhenLosing = base + 4.5f;
    v.movePuckOutOfLaunchZoneDelayWhenWinning = base + 5;
    v.movePuckOutOfLaunchZoneDelayWhenLosing = base + 5.5f;
    v.shootPuckDelayWhenWinning = base + 6;
    v.shootPuckDelayWhenLosing = base + 6.5f;
    v.scoreWhenShiftToWinningParams = threshold;
    return v;
  }

  // The order given is the order in which the variations take their share of the round. An empty
  // list is allowed and gives a combo that never chooses anything.
  SOE_DifficultyVariationCombo& combo(std::vector<SOE_DifficultyVariation*> order) {
    auto& c = rt().assets().create<SOE_DifficultyVariationCombo>();
    for (auto* v : order)
      c.DifficultyVariationOrder.emplace_back(v);
    return c;
  }

  // The slots of `vars` are assigned in the same order as in `scripted`, so an expected list reads
  // the same for both components. No events are linked here; tests call RoundLoad, RoundStart and
  // RoundComplete themselves.
  AiDifficultyModiferSimple& simple(SOE_DifficultyVariation& v) {
    auto& d = add<AiDifficultyModiferSimple>("simple");
    d.competitveVariation = &v;
    d.gameScore = score;
    d.aiPositionAccuracy = vars[0];
    d.aiAngleAccuracy = vars[1];
    d.aiLerpSpeedMultiplier = vars[2];
    d.aiMovePuckToLaunchZoneDelayMultiplier = vars[3];
    d.aiMovePuckOutOfLaunchZoneDelay = vars[4];
    d.aiShootPuckDelay = vars[5];
    return d;
  }

  // Both combo lists start without the test's combos, so a test must add one to the list matching
  // the round's outcome before RoundLoad, which is when the combo is selected.
  AiDifficultyModifier& scripted() {
    auto& d = add<AiDifficultyModifier>("scripted");
    d.gameScore = score;
    d.aiShotAccuracy = vars[0];
    d.aiAngleAccuracy = vars[1];
    d.aiLerpSpeedMultiplier = vars[2];
    d.aiMovePuckToLaunchZoneDelayMultiplier = vars[3];
    d.aiMovePuckOutOfLaunchZoneDelay = vars[4];
    d.aiShootPuckDelay = vars[5];
    return d;
  }

  // Position, angle, lerp, move delay, clearing, firing.
  std::vector<float> values() const {
    std::vector<float> out;
    for (auto* v : vars)
      out.push_back(v->Value);
    return out;
  }
  // Tests pass -1 as a mark, which works because the variations and end values they expect are all
  // positive.
  void fill(float x) {
    for (auto* v : vars)
      v->Value = x;
  }

  FloatVariable* vars[6] = {};
  SOR_GameScore* score = nullptr;
};

using Values = std::vector<float>;

TEST_F(Difficulty, ACombosSegmentsShareTheRoundsWholeSeconds) {
  SOE_DifficultyVariation* v[] = {&variation(0), &variation(10), &variation(20)};
  struct Case {
    int seconds, maxSeconds;
    int expected;  // index into v, or -1 for "unchanged"
  };
  // A segment lasts the whole seconds of maxSeconds / 3. For 60 that is 20, so 19 falls in the
  // first and 20 in the second. For 100 it is 33, so 98 is still in the third while 99 is past the
  // end and changes nothing.
  const Case cases[] = {{0, 60, 0},   {19, 60, 0},  {20, 60, 1},  {39, 60, 1},  {40, 60, 2},
                        {59, 60, 2},  {60, 60, -1}, {75, 60, -1}, {0, 2, -1},  // segments of 0 s
                        {31, 100, 0}, {34, 100, 1}, {98, 100, 2}, {99, 100, -1}};
  for (const Case& c : cases) {
    auto& three = combo({v[0], v[1], v[2]});
    // Starts from a variation outside the combo, so "unchanged" cannot be mistaken for a pick of
    // one of the three.
    three.currentVariation = &variation(99);
    SOE_DifficultyVariation* before = three.currentVariation.get();
    three.GetCurrentDifficulty(c.seconds, c.maxSeconds);
    EXPECT_EQ(three.currentVariation.get(), c.expected < 0 ? before : v[c.expected])
        << c.seconds << " of " << c.maxSeconds;
  }
  auto& none = combo({});
  none.GetCurrentDifficulty(3, 60);  // no variations: nothing to divide by, nothing chosen
  EXPECT_FALSE(none.currentVariation);
  // Set by hand, since an empty combo never chooses one and `onDisable` would otherwise have
  // nothing to clear.
  none.currentVariation = v[0];
  none.onDisable();
  EXPECT_FALSE(none.currentVariation);
}

TEST_F(Difficulty, TheSimpleComponentWritesEveryQuarterSecondFromTheRoundLoadOn) {
  auto& d = simple(variation(0));
  fill(-1);
  d.RoundLoad(Objs{});
  std::vector<double> writes;
  for (int frame = 0; frame < 120; ++frame) {
    step();
    if (vars[0]->Value != -1) {
      writes.push_back(rt().time().time);
      // Restores the mark after each write; without it every later frame would be counted as
      // another write.
      fill(-1);
    }
  }
  ASSERT_EQ(writes.size(), 8u);  // two seconds
  EXPECT_NEAR(writes[0], 0.25, frameTime + 1e-4);
  for (std::size_t i = 1; i < writes.size(); ++i)
    EXPECT_NEAR(writes[i] - writes[i - 1], 0.25, frameTime + 1e-4);
  EXPECT_EQ(d.timer, 0.f);  // no round start yet: the round's clock has not run
}

TEST_F(Difficulty, TheSimpleComponentPicksTheSetByTheAisScoreThenTheEndOfRoundValues) {
  auto& d = simple(variation(0, 5));
  d.RoundLoad(Objs{});
  d.RoundStart(Objs{});
  struct Case {
    int aiScore;
    Values expected;
  };
  const Case cases[] = {{5, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f}},  // not above 5: Losing
                        {6, {1, 2, 3, 4, 5, 6}},
                        {0, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f}}};
  for (const Case& c : cases) {
    score->ChangeAiScore(c.aiScore);
    // Longer than the 0.25 s between writes, so at least one write has seen the new score.
    advance(0.3f);
    EXPECT_EQ(values(), c.expected) << "AI score " << c.aiScore;
  }
  // The three cases used up 3 × 0.3 = 0.9 s of the round. This brings the clock to 45 s and adds
  // 0.3 s, leaving time for a write after the limit. From then on fixed values replace the
  // variation, whatever the score.
  advance(45 - 0.9f + 0.3f);
  EXPECT_GE(d.timer, 45.f);
  EXPECT_EQ(values(), (Values{0.2f, 0.3f, 1, 1.5f, 20, 2}));
}

TEST_F(Difficulty, ACompletedSimpleRoundStopsWritingAtOnce) {
  auto& d = simple(variation(0));
  d.RoundLoad(Objs{});
  d.RoundStart(Objs{});
  advance(0.3f);
  EXPECT_EQ(values()[0], 1.5f);
  d.RoundComplete(Objs{});
  const float timer = d.timer;
  fill(-1);
  advance(1);
  EXPECT_EQ(values(), Values(6, -1));
  EXPECT_EQ(d.timer, timer);

  // Completed within 0.25 s of its load, a round leaves the previous values in place.
  d.RoundLoad(Objs{});
  // Shorter than the 0.25 s before the first write, so the completion arrives while that write is
  // still pending and must cancel it.
  advance(0.2f);
  d.RoundComplete(Objs{});
  advance(1);
  EXPECT_EQ(values(), Values(6, -1));
}

TEST_F(Difficulty, RoundStartsDoNotStackTheRoundClock) {
  auto& d = simple(variation(0));
  d.RoundLoad(Objs{});
  d.RoundStart(Objs{});
  d.RoundStart(Objs{});
  // Two clocks running side by side would bring the timer to about 2 here instead of 1.
  advance(1);
  EXPECT_NEAR(d.timer, 1, 2 * frameTime);
}

TEST_F(Difficulty, TheSimpleComponentHearsTheRoundThroughItsLinksWhileEnabled) {
  auto& load = rt().assets().create<EventObject>("load");
  auto& start = rt().assets().create<EventObject>("start");
  auto& complete = rt().assets().create<EventObject>("complete");
  engine::SceneObject& o = object("linked");
  // The component is added and its event lists are filled while the object is inactive, so the
  // links are already in place when it first becomes enabled.
  o.setActive(false);
  auto& d = o.addComponent<AiDifficultyModiferSimple>();
  d.competitveVariation = &variation(0);
  d.gameScore = score;
  d.aiPositionAccuracy = vars[0];
  auto link = [](Tamsel::Events::RegisterEvent& r, EventObject& e) {
    EventData entry;
    entry.speaker = &e;
    entry.eventName = "OnResponse";
    r.list.push_back(entry);
  };
  link(d.OnRoundLoad, load);
  link(d.OnRoundStart, start);
  link(d.OnRoundComplete, complete);
  o.setActive(true);

  load.Invoke();
  start.Invoke();
  advance(0.5f);
  EXPECT_EQ(vars[0]->Value, 1.5f);
  EXPECT_GT(d.timer, 0.f);
  complete.Invoke();
  EXPECT_TRUE(d.isRoundComplete);

  // Disabled mid-round: it hears nothing and writes nothing more.
  load.Invoke();
  start.Invoke();
  d.setEnabled(false);
  fill(-1);
  advance(1);
  EXPECT_EQ(vars[0]->Value, -1);
  complete.Invoke();
  // The flag was true after the first round, so this needs two things: the new round cleared it,
  // and the completion raised after disabling went unheard.
  EXPECT_FALSE(d.isRoundComplete);
}

TEST_F(Difficulty, GameNumbersChooseTheOutcomeAndTheRoundPattern) {
  auto& d = scripted();
  struct Case {
    int game;
    int outcome;
  };
  // Every tenth game is meant to be lost; the list wraps after 30; a number below 1 wraps too.
  const Case cases[] = {{1, 1}, {9, 1}, {10, 0}, {20, 0}, {30, 0}, {31, 1}, {40, 0}, {0, 0}};
  for (const Case& c : cases) {
    // A lost game has two possible patterns, so each game number is loaded several times to check
    // that every draw is one of them.
    for (int draw = 0; draw < 8; ++draw) {
      d.LevelLoad(Objs{engine::Value(&d), c.game});
      // The stored count is zero-based and not wrapped; only the lookup wraps. Game 31 stores 30
      // and uses the first entry, while game 0 stores -1 and uses the last one, giving outcome 0
      // like game 30.
      EXPECT_EQ(d.gameCount, c.game - 1);
      ASSERT_EQ(d.currentGameOutcome, c.outcome) << "game " << c.game;
      const auto& p = d.currentRoundOutcomeList;
      ASSERT_EQ(p.size(), 3u);
      if (c.outcome == 1) {
        EXPECT_EQ(p, (std::vector<std::int32_t>{1, 1, 1}));
      } else {
        EXPECT_TRUE(p == (std::vector<std::int32_t>{1, 0, 0}) ||
                    p == (std::vector<std::int32_t>{0, 1, 0}));
      }
    }
  }
  // With a single entry in the list, game 1 looks up index 0 and gets this 2.
  d.finalGameOutcomeList = {2};  // neither outcome: no pattern, three zeros
  d.LevelLoad(Objs{engine::Value(&d), 1});
  EXPECT_EQ(d.currentRoundOutcomeList, (std::vector<std::int32_t>{0, 0, 0}));
  d.LevelLoad(Objs{engine::Value(&d)});  // no game number: nothing changes
  EXPECT_EQ(d.currentGameOutcome, 2);
}

TEST_F(Difficulty, ARoundFollowsItsCombosVariationsThenItsOutcomesEndValues) {
  SOE_DifficultyVariation* v[] = {&variation(0), &variation(10), &variation(20)};
  struct Case {
    int pattern;  // the round's outcome
    Values endValues;
  };
  // Position (shot accuracy), angle, lerp, move delay, clearing, firing.
  const Case cases[] = {{1, {0.4f, 0.3f, 1, 1.5f, 20, 0.1f}},
                        {0, {0.2f, 0.1f, 1.4f, 0.3f, 0.2f, 0.025f}}};
  for (const Case& c : cases) {
    auto& d = scripted();
    // Only the list matching the outcome receives a combo, so finding it selected also proves that
    // the right list was used.
    auto& chosen = combo({v[0], v[1], v[2]});
    (c.pattern == 1 ? d.winningCombos : d.losingCombos).emplace_back(&chosen);
    d.currentRoundOutcomeList = {c.pattern, c.pattern, c.pattern};
    fill(-1);
    score->ChangeAiScore(6);  // above the threshold of 5: the Winning set
    // Round 2 reads index 1 of the pattern. All three entries are equal, so this case tests the
    // outcome and not the indexing.
    d.RoundLoad(Objs{engine::Value(&d), 2});
    EXPECT_EQ(d.roundCount, 1);
    EXPECT_EQ(d.currrentRoundOutcome, c.pattern);
    EXPECT_EQ(d.selectedCombo.get(), &chosen);
    EXPECT_EQ(d.currentSessionDuration, 60);
    d.RoundStart(Objs{});
    advance(0.3f);
    EXPECT_EQ(values(), (Values{1, 2, 3, 4, 5, 6}));
    score->ChangeAiScore(5);
    // The session of 60 s gives each variation 20 s. The clock now stands at about 20.3 s, inside
    // the second one, and the score of 5 selects its Losing set: 10 + 1.5 = 11.5 for the first
    // value. The next two advances reach 40.3 s, in the third variation, and 60.3 s, past the
    // session's end.
    advance(20);
    EXPECT_EQ(chosen.currentVariation.get(), v[1]);
    EXPECT_EQ(values(), (Values{11.5f, 12.5f, 13.5f, 14.5f, 15.5f, 16.5f}));
    advance(20);
    EXPECT_EQ(chosen.currentVariation.get(), v[2]);
    advance(20);
    EXPECT_EQ(values(), c.endValues) << "outcome " << c.pattern;
    d.RoundComplete(Objs{});
    // Both cases share the six outputs, and a completed scripted round can still write once, so
    // this component is switched off before the next one is tested.
    d.sceneObject().setActive(false);
  }
}

TEST_F(Difficulty, TheScriptedComponentWritesOnceMoreAfterACompletion) {
  auto& d = scripted();
  // No level is loaded here, so the round runs with outcome 0 and takes its combo from this list.
  d.losingCombos.emplace_back(&combo({&variation(0)}));
  d.RoundLoad(Objs{engine::Value(&d), 1});
  d.RoundStart(Objs{});
  advance(0.3f);
  d.RoundComplete(Objs{});
  fill(-1);
  advance(0.3f);
  EXPECT_EQ(values()[0], 1.5f);  // the one write after the completion
  fill(-1);
  advance(1);
  EXPECT_EQ(values(), Values(6, -1));
  // Read more than a second after the completion, so the check is that the clock has ended by now,
  // not that it stops at once.
  const float timer = d.timer;
  advance(0.5f);
  EXPECT_EQ(d.timer, timer);  // the clock ended too
}

TEST_F(Difficulty, RoundsWithoutAPatternEntryOrAComboKeepTheLastValues) {
  auto& d = scripted();
  d.losingCombos.emplace_back(&combo({&variation(0)}));
  // Marked only once: the -1 values have to survive all the rounds below.
  fill(-1);
  // The pattern has three entries, so round 4 would read index 3 and round 0 index -1. Both are
  // out of range and must lead to no writes, even though a losing combo is available.
  for (int round : {4, 0}) {
    d.RoundLoad(Objs{engine::Value(&d), round});
    d.RoundStart(Objs{});
    advance(0.5f);
    EXPECT_EQ(values(), Values(6, -1)) << "round " << round;
    d.RoundComplete(Objs{});
  }
  // An outcome that is neither 0 nor 1 keeps no combo: nothing to read until the round's end.
  d.currentRoundOutcomeList = {7, 7, 7};
  d.RoundLoad(Objs{engine::Value(&d), 1});
  EXPECT_FALSE(d.selectedCombo);
  d.RoundStart(Objs{});
  advance(0.5f);
  EXPECT_EQ(values(), Values(6, -1));
}

}  // namespace
