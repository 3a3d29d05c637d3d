/*
 * Checks the reader of `since` texts against a fixed clock, so the rows for times ago have exact
 * answers.
 */
#include "app/ServicesCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicesCommand, SinceReadsDateTimesEpochSecondsAndTimesAgo) {
  const double now = 1'800'000'000;
  struct Case {
    const char* text;
    std::optional<double> since;
  };
  // An empty text means from the beginning. A date without a zone is read as UTC, as with Z: 01:30
  // adds 5400 s to midnight's 1798243200, giving 1798248600.
  for (const Case& c : {
           Case{"", 0.0},
           Case{"1700000000", 1'700'000'000.0},
           Case{"90s", now - 90},
           Case{"10m", now - 600},
           Case{"2h", now - 7200},
           Case{"1d", now - 86400},
           Case{"2026-12-26", 1'798'243'200.0},
           Case{"2026-12-26T01:30", 1'798'248'600.0},
           Case{"2026-12-26T01:30:15Z", 1'798'248'615.0},
           Case{"yesterday", std::nullopt},
           Case{"10w", std::nullopt},
           Case{"-5m", std::nullopt},
           Case{"2026-13-01", std::nullopt},
           Case{"2026-12-26T25:00", std::nullopt},
           Case{"2026-12-26 01:30", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSince(c.text, now), c.since);
  }
}

}  // namespace
