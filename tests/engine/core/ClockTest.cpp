// A clock that follows the frames reads the start plus the frames' real durations, whatever the
// system clock does; setting it stops that.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(Clock, FollowingTheFramesAddsTheirRealDurationsUntilSetAgain) {
  engine::Runtime rt;
  const engine::Clock::TimePoint start = std::chrono::system_clock::from_time_t(1'800'000'000);
  rt.clock().followFrames(start);
  rt.frame(0.5f);
  rt.frame(0.25f);
  EXPECT_EQ(rt.clock().now(), start + 750ms);
  EXPECT_TRUE(rt.clock().followsFrames());

  rt.clock().set(start);
  rt.frame(0.5f);
  EXPECT_EQ(rt.clock().now(), start);
  EXPECT_FALSE(rt.clock().followsFrames());
}

}  // namespace
