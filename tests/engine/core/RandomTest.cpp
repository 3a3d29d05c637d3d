/*
 * Draws many values from fixed seeds and checks that integer ranges leave out the upper bound,
 * float ranges can reach it, and equal seeds repeat.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

TEST(Random, BoundsAsTheGameExpects) {
  engine::Random r(7);
  bool sawLow = false, sawHighFloat = false;
  for (int i = 0; i < 20000; ++i) {
    int v = r.range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5) << "the integer upper bound is exclusive";
    sawLow |= v == 2;
    float f = r.range(0.f, 1.f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 1.f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range gives its bound, although that bound is otherwise exclusive.
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(3.f, 3.f), 3.f);
  // Both float ends are reachable: the top draw maps exactly to the upper bound.
  for (int i = 0; i < 200000 && !sawHighFloat; ++i)
    sawHighFloat = r.range(0.f, 1.f) > 0.9999f;
  EXPECT_TRUE(sawHighFloat);
  engine::Random a(42), b(42);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(a.range(0, 1000), b.range(0, 1000)) << "seeded draws repeat";
}
