// `gapshot sim` plays whole matches from start-up and back, and the same seed plays the same.
#include "app/Sim.h"

#include <gtest/gtest.h>

namespace {

// Expects an empty error, then drops wallSeconds: it measures real time, so two runs with one seed
// would differ in it and the comparison of whole summaries would fail.
nlohmann::json play(std::uint64_t seed) {
  Options options;
  options.contentDir = GAPSHOT_CONTENT_DIR;
  options.seed = seed;
  SimSettings sim;
  sim.progress = false;
  std::string error;
  nlohmann::json summary = simulate(options, sim, error);
  EXPECT_EQ(error, "");
  summary.erase("wallSeconds");
  return summary;
}

TEST(Sim, PlaysAWholeMatchAndTheSameSeedPlaysItAgain) {
  const nlohmann::json first = play(3);
  for (const char* key : {"matches", "playerMatchWins", "aiMatchWins", "rounds", "playerRoundWins",
                          "aiRoundWins", "roundsEndedByTime", "playerShots", "aiShots",
                          "scoreMismatches", "simulatedSeconds", "perMatch"}) {
    EXPECT_TRUE(first.contains(key)) << key;
  }
  EXPECT_EQ(first["matches"], 1);
  EXPECT_EQ(first["playerMatchWins"].get<int>() + first["aiMatchWins"].get<int>(), 1);
  // The round count ties the other figures together: it lies between 2 and 3, equals the two
  // sides' round wins added up, and matches the number of round entries listed for the match.
  const int rounds = first["rounds"].get<int>();
  EXPECT_GE(rounds, 2);
  EXPECT_LE(rounds, 3);
  EXPECT_EQ(first["playerRoundWins"].get<int>() + first["aiRoundWins"].get<int>(), rounds);
  EXPECT_GT(first["playerShots"].get<int>(), 0);
  EXPECT_GT(first["aiShots"].get<int>(), 0);
  EXPECT_EQ(first["scoreMismatches"], 0);
  ASSERT_EQ(first["perMatch"].size(), 1u);
  EXPECT_EQ(first["perMatch"][0]["rounds"].size(), static_cast<std::size_t>(rounds));

  // Compares the complete JSON, so a single differing shot count or simulated time is enough to
  // fail.
  EXPECT_EQ(play(3), first);
}

}  // namespace
