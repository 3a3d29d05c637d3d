// The lab's summary adds up careers, and parts of one plan merge back into the summary of all.
#include "app/LabSummary.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using nlohmann::json;

// Two careers at each of two skills, so four careers of two matches complete the plan. allCareers
// supplies exactly these four.
LabPlan plan() {
  LabPlan p;
  p.seed = 7;
  p.careers = 2;
  p.matches = 2;
  p.skills = {0.3f, 0.8f};
  return p;
}

// A career of two matches: the player wins the first in Arena1 as planned, loses the second in
// Arena2 against the plan.
json career(int number, float skill) {
  auto round = [](const char* winner, double seconds, bool byTime) {
    return json{{"winner", winner}, {"seconds", seconds}, {"byTime", byTime}};
  };
  // The totals agree with the match list: two rounds plus three make five, and one of them ended
  // by time. Among the results only the second match's cash depends on the career number, 151 for
  // career 1 and 152 for career 2, so an average shows whether both careers went in.
  return {
      {"career", number},
      {"skill", skillValue(skill)},
      {"matches", 2},
      {"playerMatchWins", 1},
      {"aiMatchWins", 1},
      {"rounds", 5},
      {"roundsEndedByTime", 1},
      {"playerShots", 20},
      {"playerThroughGap", 9},
      {"cashEarned", 150.0},
      {"trophies", 30},
      {"upgradesBought", {{"SlingForce", 2}, {"PuckSize", 1}}},
      {"perMatch",
       {{{"match", 1},
         {"arena", "Game/Versus/Arena1"},
         {"planned", "player"},
         {"played", "player"},
         {"cash", 100.0},
         {"trophies", 20},
         {"rounds", {round("player", 12, false), round("player", 31, true)}}},
        {{"match", 2},
         {"arena", "Game/Versus/Arena2"},
         {"planned", "player"},
         {"played", "ai"},
         {"cash", 150.0 + number},
         {"trophies", 30},
         {"rounds", {round("ai", 5, false), round("player", 18, false), round("ai", 9, false)}}}}}};
}

// Indexes 0 and 1 are careers 1 and 2 at skill 0.3, indexes 2 and 3 the same careers at 0.8; the
// merge tests pick their parts by these positions.
std::vector<json> allCareers() {
  return {career(1, 0.3f), career(2, 0.3f), career(1, 0.8f), career(2, 0.8f)};
}

TEST(LabSummary, AddsUpTheCareersOfEachSkill) {
  const json summary = labSummary(plan(), allCareers());
  ASSERT_EQ(summary["bySkill"].size(), 2u);
  // The entry for skill 0.3, where two equal careers double each total: 9 shots through the gap
  // become 18, and 150 cash becomes 300.
  const json& low = summary["bySkill"][0];
  EXPECT_EQ(low["skill"], 0.3);
  EXPECT_EQ(low["careers"], 2);
  EXPECT_EQ(low["matches"], 4);
  EXPECT_EQ(low["playerMatchWins"], 2);
  EXPECT_EQ(low["playerThroughGap"], 18);
  EXPECT_EQ(low["cashEarned"], 300.0);
  EXPECT_EQ(low["upgradesBought"], (json{{"PuckSize", 2}, {"SlingForce", 4}}));
  // Wins follow who played out as winner, not the plan: the player takes Arena1 in both careers
  // and loses Arena2 in both.
  EXPECT_EQ(low["byArena"],
            (json{{{"arena", "Game/Versus/Arena1"}, {"matches", 2}, {"playerWins", 2}},
                  {{"arena", "Game/Versus/Arena2"}, {"matches", 2}, {"playerWins", 0}}}));
  EXPECT_EQ(low["byPlanned"], (json{{{"planned", "player"}, {"matches", 4}, {"playerWins", 2}}}));
  // Rounds of 12, 31, 5, 18 and 9 s in each career, in buckets of ten seconds.
  EXPECT_EQ(low["roundSeconds"]["counts"], (json{4, 4, 0, 2}));
  // One career's five rounds add up to 75 s, which gives a mean of 15; a second equal career does
  // not move it.
  EXPECT_DOUBLE_EQ(low["roundSeconds"]["mean"].get<double>(), 15.0);
  // The wallet after each match, averaged over the careers (151 and 152 after the second).
  EXPECT_EQ(low["overMatches"],
            (json{{{"match", 1}, {"careers", 2}, {"cash", 100.0}, {"trophies", 20.0}},
                  {{"match", 2}, {"careers", 2}, {"cash", 151.5}, {"trophies", 30.0}}}));
}

TEST(LabSummary, PartsMergeIntoTheSummaryOfAllWhateverTheirOrder) {
  const json whole = labSummary(plan(), allCareers());
  const std::vector<json> all = allCareers();
  // The careers are split unevenly and out of order, and one part holds none, so the merge has to
  // restore the order of the whole by itself.
  const json first = labSummary(plan(), {all[3], all[0]});
  const json second = labSummary(plan(), {all[2]});
  const json third = labSummary(plan(), {all[1]});
  const json empty = labSummary(plan(), {});
  std::string error;
  const auto merged = mergeLabSummaries({third, empty, first, second},
                                        {"c.json", "e.json", "a.json", "b.json"}, error);
  ASSERT_TRUE(merged) << error;
  EXPECT_EQ(*merged, whole);
  EXPECT_EQ(missingCareers(*merged), "");
  // This part holds career 2 at 0.8 and career 1 at 0.3, so the other career of each skill is
  // reported.
  EXPECT_EQ(missingCareers(first), "skill 0.3 careers 2; skill 0.8 careers 1");
}

TEST(LabSummary, MergeRefusesPartsThatDoNotMakeOnePlan) {
  const std::vector<json> all = allCareers();
  LabPlan other = plan();
  other.matches = 3;
  // Career 3 exceeds the plan's two careers per skill, and 0.5 is not among its skills; each
  // record breaks just one of these rules.
  json stranger = career(3, 0.3f);
  json offSkill = career(1, 0.5f);
  struct Case {
    const char* name;
    std::vector<json> parts;
    const char* error;
  };
  // Names go with parts by position, so the file named in an expected error tells which part must
  // be blamed.
  const Case cases[] = {
      {"another plan",
       {labSummary(plan(), {all[0]}), labSummary(other, {all[1]})},
       "b.json: played another plan than a.json"},
      {"a career twice",
       {labSummary(plan(), {all[0], all[1]}), labSummary(plan(), {all[1]})},
       "career 2 at skill 0.3 is in both a.json and b.json"},
      {"a career past the plan's",
       {labSummary(plan(), {all[0]}), labSummary(plan(), {stranger})},
       "b.json: a career record that is not one of the plan's careers"},
      {"a skill the plan lacks",
       {labSummary(plan(), {offSkill})},
       "a.json: a career record that is not one of the plan's careers"},
      {"a plain sim summary",
       {json{{"matches", 1}, {"perMatch", json::array()}}},
       "a.json: not a summary of `gapshot sim --careers`"},
      {"a plan with a mistyped seed",
       {json{{"plan", {{"seed", "7"}}}, {"careers", json::array()}}},
       "a.json: not a summary"},
      {"nothing", {}, "no summaries to merge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(mergeLabSummaries(c.parts, {"a.json", "b.json"}, error));
    // The expected text is a fragment, so the full message may say more around it.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(LabSummary, MistypedCareerFieldsCountAsNothing) {
  json odd = career(1, 0.3f);
  odd["playerShots"] = "many";
  // With text in place of the first match's rounds and a number in place of the second match, no
  // round is left to count and the buckets come out empty.
  odd["perMatch"][0]["rounds"] = "none";
  odd["perMatch"][1] = 5;
  odd["upgradesBought"] = {{"SlingForce", "two"}};
  const json summary = labSummary(plan(), {odd});
  const json& low = summary["bySkill"][0];
  EXPECT_EQ(low["playerShots"], 0);
  EXPECT_EQ(low["roundSeconds"]["counts"], json::array());
  // The upgrade keeps its key although its count was text; only the amount falls to 0.
  EXPECT_EQ(low["upgradesBought"], (json{{"SlingForce", 0}}));
  EXPECT_FALSE(labSummaryText(summary).empty());
}

TEST(LabSummary, SkillsReadBackAsTheSameFloatAndCareersGetTheirOwnSeeds) {
  // Skills are stored as decimals such as 0.3, so the cast back must return the identical float
  // for a skill to be matched with its plan.
  for (float s : {0.3f, 0.5f, 0.8f, 0.1f, 1.f, 0.f})
    EXPECT_EQ(static_cast<float>(skillValue(s)), s);
  EXPECT_EQ(skillText(0.3f), "0.3");
  std::set<std::uint64_t> seeds;
  for (int c = 1; c <= 100; ++c)
    seeds.insert(careerSeed(1, c));
  // Plain addition of seed and career would give 3 for both seed 2, career 1 and seed 1, career 2.
  // The set drops duplicates, so such a clash would leave 100 entries instead of 101.
  seeds.insert(careerSeed(2, 1));
  EXPECT_EQ(seeds.size(), 101u);
}

}  // namespace
