/*
 * Pins down the arithmetic of the countdown that the timing components rely on, without any
 * runtime. The state is a whole-second count plus a fraction that rises from zero, and after an
 * update the time left is the count minus the fraction. Starting and loading leave that state
 * different, so the order of Init, Start, Update and Reset matters.
 */
#include "game/timing/Timer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Tamsel::Collections::Timer;

TEST(Timer, CountsWholeSecondsDownWhileMillisecondsRise) {
  Timer t(3);
  t.Start();
  EXPECT_EQ(t.second(), 3);
  EXPECT_EQ(t.millisecond(), 0.f);
  const float expected[] = {2.75f, 2.5f, 2.25f, 2.f, 1.75f};
  const int seconds[] = {3, 3, 3, 2, 2};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.Update(0.25f), expected[i]);
    EXPECT_EQ(t.second(), seconds[i]);
    EXPECT_EQ(t.time(), expected[i]);
  }
}

// The count is cut to 2 and the missing half second is stored as -0.5. time() shows just the 2
// until the first update, which gives 2 - (-0.4) = 2.4.
TEST(Timer, AFractionalDurationStartsWithANegativeMillisecond) {
  Timer t(2.5f);
  t.Start();
  EXPECT_EQ(t.second(), 2);
  EXPECT_EQ(t.millisecond(), -0.5f);
  EXPECT_EQ(t.time(), 2.f);
  EXPECT_NEAR(t.Update(0.1f), 2.4f, 1e-6);
}

TEST(Timer, ALongStepTakesOffOneSecondAndDropsTheRest) {
  Timer t(10);
  t.Start();
  t.Update(0.5f);
  // The fraction goes to 3.2, yet one second is taken off and 0.2 kept, so 9 - 0.2 = 8.8 remains.
  t.Update(2.7f);
  EXPECT_EQ(t.second(), 9);
  EXPECT_NEAR(t.millisecond(), 0.2f, 1e-5);
  EXPECT_NEAR(t.time(), 8.8f, 1e-5);
}

TEST(Timer, InitLoadsWithoutStartingAndStartWithAValueKeepsTheDuration) {
  Timer t;
  t.Init(4.5f);
  EXPECT_EQ(t.activeSeconds, 4.5f);
  EXPECT_EQ(t.time(), 4.5f);
  EXPECT_EQ(t.millisecond(), 4.5f);
  EXPECT_EQ(t.second(), 4);
  // Counting from the loaded state takes a whole second off at once.
  EXPECT_NEAR(t.Update(0.1f), 2.4f, 1e-5);
  EXPECT_EQ(t.second(), 3);

  t.Start(7.25f);
  EXPECT_EQ(t.activeSeconds, 4.5f);
  EXPECT_EQ(t.second(), 7);
  EXPECT_EQ(t.millisecond(), -0.25f);
  t.Reset();
  EXPECT_EQ(t.time(), 4.5f);
  EXPECT_EQ(t.second(), 4);
}

// Converting an out-of-range float or NaN to an integer is undefined in C++, so the clamp has to
// come before the conversion.
TEST(Timer, WildDurationsSaturateInsteadOfOverflowing) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    float seconds;
    std::int32_t second;
  };
  const Case cases[] = {{1e12f, kMax},
                        {-1e12f, kMin},
                        {std::numeric_limits<float>::infinity(), kMax},
                        {std::nanf(""), 0},
                        {-2.75f, -2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.seconds);
    Timer t(k.seconds);
    EXPECT_EQ(t.second(), k.second);
    t.Start();
    EXPECT_EQ(t.second(), k.second);
    t.Update(1.5f);  // no overflow below the lowest count either
  }
}

}  // namespace
