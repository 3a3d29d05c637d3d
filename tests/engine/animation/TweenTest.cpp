// Tweens: the easing curves and their content names, move / height / scale tweens with delays,
// endless back and forth, completion calls, cancelling, destroyed targets and unscaled time.
#include "engine/animation/Tween.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Headless.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::Vec3;

// Fixture with frames of a quarter second, so a tween of 1 s takes four steps and is exactly half
// way after two.
class Tweening : public testing_support::Headless {
 public:
  Tweening() { frameTime = 0.25f; }
  Tweens& tweens() { return Tweens::current(); }
};

// Allows for the rounding of a blend in mid-course. Finished tweens are compared exactly instead,
// since they must land on the target itself.
void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(Tweening, CurvesByContentNameEndAtZeroAndOneAndPassTheirMidpoints) {
  const engine::EnumInfo* info = engine::registry().enumInfo(typeid(Ease));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, "engine.Ease");
  struct Row {
    const char* name;
    Ease ease;
    float atHalf;
  };
  // The midpoints tell the curves apart: InSine gives 1 - cos(45°) = 0.2928932, and OutBack has
  // already gone beyond 1.
  const Row rows[] = {
      {"Linear", Ease::Linear, 0.5f},
      {"InSine", Ease::InSine, 0.2928932f},
      {"OutSine", Ease::OutSine, 0.7071068f},
      {"InOutSine", Ease::InOutSine, 0.5f},
      {"InQuad", Ease::InQuad, 0.25f},
      {"OutQuad", Ease::OutQuad, 0.75f},
      {"InOutQuad", Ease::InOutQuad, 0.5f},
      {"OutBack", Ease::OutBack, 1.0876975f},
      {"OutBounce", Ease::OutBounce, 0.765625f},
  };
  // A curve added to the enum without a row here fails at this point, so none goes untested.
  ASSERT_EQ(info->values.size(), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto named = std::find_if(info->values.begin(), info->values.end(),
                              [&](const auto& v) { return v.first == row.name; });
    ASSERT_NE(named, info->values.end());
    EXPECT_EQ(named->second, static_cast<std::int64_t>(row.ease));
    EXPECT_NEAR(engine::evaluate(row.ease, 0), 0, 1e-6f);
    EXPECT_NEAR(engine::evaluate(row.ease, 1), 1, 1e-6f);
    EXPECT_NEAR(engine::evaluate(row.ease, 0.5f), row.atHalf, 1e-5f);
    // Outside [0, 1] the curve holds its ends.
    EXPECT_NEAR(engine::evaluate(row.ease, -3), 0, 1e-6f);
    EXPECT_NEAR(engine::evaluate(row.ease, 7), 1, 1e-6f);
  }
  // The midpoint says little about curves made of pieces, so these two look elsewhere. InOutQuad
  // in its first half is 2t², which gives 0.125 at 0.25, and OutBounce at 0.9 is in a later bounce
  // than at 0.5.
  EXPECT_NEAR(engine::evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
  EXPECT_NEAR(engine::evaluate(Ease::OutBounce, 0.9f), 0.988125f, 1e-5f);
}

TEST_F(Tweening, MoveEasesFromWhereItBeginsToTheTargetAndCompletesOnce) {
  auto& o = object("o");
  o.transform().setLocalPosition({1, 0, 0});
  int completed = 0;
  const engine::TweenId id =
      tweens().move(o.transform(), {3, 4, 0}, 1.f, {.onComplete = [&] { ++completed; }});
  EXPECT_TRUE(tweens().isRunning(id));
  step(2);
  expectNear(o.transform().localPosition(), {2, 2, 0});
  step(2);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{3, 4, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tweens().isRunning(id));
  EXPECT_EQ(tweens().count(), 0u);
  // The frames after the end must not call the completion again.
  step(4);
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweening, ScaleUsesItsCurve) {
  auto& o = object("o");
  tweens().scale(o.transform(), {3, 3, 3}, 1.f, {.ease = Ease::InQuad});
  step(2);
  // A quarter of the way at half the time: 1 + 2 x 0.25 = 1.5.
  expectNear(o.transform().localScale(), {1.5f, 1.5f, 1.5f});
  step(2);
  EXPECT_EQ(o.transform().localScale(), (Vec3{3, 3, 3}));
}

TEST_F(Tweening, ADelayWaitsAndTheStartValueIsReadWhenTheTweenBegins) {
  auto& o = object("o");
  tweens().move(o.transform(), {10, 0, 0}, 1.f, {.delay = 0.5f});
  step(1);
  // Moves the object while the delay of two frames is still running. The start is read only when
  // the tween begins, so half way is 2 + 8 / 2 = 6.
  o.transform().setLocalPosition({2, 0, 0});
  step(1);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{2, 0, 0}));
  step(2);  // half way from 2, not from 0
  expectNear(o.transform().localPosition(), {6, 0, 0});
}

TEST_F(Tweening, HeightPingPongsWithoutEndAndLeavesTheOtherAxesFree) {
  auto& o = object("o");
  bool completed = false;
  tweens().moveY(o.transform(), 2.f, 0.5f,
                 {.pingPong = true, .onComplete = [&] { completed = true; }});
  // The duration covers one direction only: two frames up and two frames down, so these eight
  // frames are two round trips.
  const float expected[] = {1, 2, 1, 0, 1, 2, 1, 0};
  for (float y : expected) {
    step();
    EXPECT_NEAR(o.transform().localPosition().y, y, 1e-5f);
  }
  o.transform().setLocalPosition({5, o.transform().localPosition().y, -1});
  step();
  expectNear(o.transform().localPosition(), {5, 1, -1});
  // A round trip takes 1 s, so 600 s are whole trips and leave the height where it was, at 1 and
  // rising. The next frame brings it to 2.
  advance(600.f);  // ten minutes of back and forth keep their rhythm
  step();
  EXPECT_NEAR(o.transform().localPosition().y, 2, 1e-3f);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tweens().isTweening(o));
}

TEST_F(Tweening, CancelAllStopsEveryTweenOfTheObjectWithoutCompletionCalls) {
  auto& a = object("a");
  auto& b = object("b");
  int completed = 0;
  tweens().move(a.transform(), {4, 0, 0}, 1.f, {.onComplete = [&] { ++completed; }});
  // Still in its delay when cancelled, so cancelling has to cover tweens that have not begun; the
  // scale stays at one.
  tweens().scale(a.transform(), {2, 2, 2}, 1.f, {.delay = 2});
  const engine::TweenId other = tweens().moveY(b.transform(), 4.f, 1.f);
  step(2);
  tweens().cancelAll(a);
  EXPECT_FALSE(tweens().isTweening(a));
  EXPECT_TRUE(tweens().isTweening(b));
  step(20);
  expectNear(a.transform().localPosition(), {2, 0, 0});
  EXPECT_EQ(a.transform().localScale(), Vec3::one());
  EXPECT_EQ(b.transform().localPosition().y, 4.f);
  EXPECT_EQ(completed, 0);
  tweens().cancel(other);  // finished: ignored
  // An id that was never given out is ignored as well.
  tweens().cancel({});
}

TEST_F(Tweening, ATweenOfADestroyedObjectEndsSilently) {
  auto& o = object("o");
  bool completed = false;
  tweens().move(o.transform(), {4, 0, 0}, 1.f, {.onComplete = [&] { completed = true; }});
  // A ping-pong tween has no end of its own, so a count of 0 below can only come from the loss of
  // its target.
  tweens().moveY(o.transform(), 1.f, 1.f, {.pingPong = true});
  step();
  rt().destroy(&o);
  step(8);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(Tweening, CompletionCallsMayChainAndCancelTweens) {
  auto& o = object("o");
  // Declared before the first tween because the completion call captures it by reference; it gets
  // its value before any frame runs.
  engine::TweenId pending;
  tweens().move(o.transform(), {1, 0, 0}, 0.5f, {.onComplete = [&] {
                  tweens().cancel(pending);
                  tweens().move(o.transform(), {1, 1, 0}, 0.5f);
                }});
  // Its delay of 0.75 s outlasts the first move's 0.5 s, so the completion call cancels it before
  // it has touched the scale.
  pending = tweens().scale(o.transform(), {5, 5, 5}, 10.f, {.delay = 0.75f});
  step(2);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{1, 0, 0}));
  EXPECT_FALSE(tweens().isRunning(pending));
  step(2);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{1, 1, 0}));
  EXPECT_EQ(o.transform().localScale(), Vec3::one());
}

TEST_F(Tweening, NoDurationSetsTheEndAtOnceEvenWhenPingPonging) {
  auto& o = object("o");
  int completed = 0;
  // NaN is listed as well because it compares false with every number, so it is neither above nor
  // below zero.
  for (float duration : {0.f, -1.f, std::nanf("")}) {
    o.transform().setLocalPosition({});
    tweens().move(o.transform(), {1, 2, 3}, duration,
                  {.pingPong = true, .onComplete = [&] { ++completed; }});
    step();
    EXPECT_EQ(o.transform().localPosition(), (Vec3{1, 2, 3}));
  }
  // Once for each duration. Without a length even a ping-pong tween completes, although it
  // otherwise runs on without end.
  EXPECT_EQ(completed, 3);
}

TEST_F(Tweening, UnscaledTweensRunWhileTheGameIsPaused) {
  auto& menu = object("menu");
  auto& board = object("board");
  tweens().move(menu.transform(), {1, 0, 0}, 1.f, {.unscaledTime = true});
  tweens().move(board.transform(), {1, 0, 0}, 1.f);
  rt().time().timeScale = 0;
  step(2);
  expectNear(menu.transform().localPosition(), {0.5f, 0, 0});
  EXPECT_EQ(board.transform().localPosition(), Vec3::zero());
  rt().time().timeScale = 0.5f;
  step(2);
  EXPECT_EQ(menu.transform().localPosition(), (Vec3{1, 0, 0}));
  // Two frames at half speed give the board 0.25 s of its 1 s, and x is 0.25 because the default
  // curve is linear.
  expectNear(board.transform().localPosition(), {0.25f, 0, 0});
}

}  // namespace
