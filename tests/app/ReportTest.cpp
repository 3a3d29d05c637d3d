// The lab's page stands alone: charts and their tables, text escaped, nothing fetched.
#include "app/LabSummary.h"
#include "app/Report.h"
#include "tests/support/TempDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// The plan asks for two careers at each of two skills, four in all, but only career 1 of each
// skill is supplied, which leaves the summary incomplete on purpose.
json summaryWithArena(const std::string& arena) {
  LabPlan plan;
  plan.careers = 2;
  plan.matches = 2;
  plan.skills = {0.3f, 0.8f};
  std::vector<json> careers;
  for (float skill : plan.skills) {
    // The depth of the braces decides the JSON type: a list of key and value pairs becomes an
    // object, and one more pair of braces around it an array. So "perMatch" and "rounds" inside it
    // are arrays of one object, while "upgradesBought" is an object.
    careers.push_back({{"career", 1},
                       {"skill", skillValue(skill)},
                       {"matches", 1},
                       {"rounds", 1},
                       {"upgradesBought", {{"SlingForce", 1}}},
                       {"perMatch",
                        {{{"match", 1},
                          {"arena", arena},
                          {"planned", "ai"},
                          {"played", "ai"},
                          {"cash", 40.0},
                          {"trophies", 3},
                          {"rounds", {{{"seconds", 20.0}}}}}}}});
  }
  return labSummary(plan, careers);
}

TEST(Report, EachChartHasItsTableAndThePageFetchesNothing) {
  const std::string page = reportPage(summaryWithArena("Game/Versus/<b>&Arena1"));
  // Win rate by arena and by planned outcome, round lengths, timer rounds, shots, cash,
  // trophies, upgrades.
  EXPECT_EQ(occurrences(page, "<svg "), 8u);
  EXPECT_EQ(occurrences(page, "<section>"), 8u);
  EXPECT_EQ(occurrences(page, "<table>"), 9u);  // and the overview
  EXPECT_NE(page.find("&lt;b&gt;&amp;Arena1"), std::string::npos);
  // No raw tag may be left anywhere, so the page's own markup cannot use this tag either.
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  // "http:" also rules out a namespace address on the charts, which SVG placed inside HTML does
  // not need.
  for (const char* outside : {"http:", "https:", "<script", "src=", "@import", "url("})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  // Only one career of two per skill: the page says it shows a part.
  EXPECT_NE(page.find("missing: skill 0.3 careers 2; skill 0.8 careers 2"), std::string::npos);
}

TEST(Report, WritesThePageWholeOrSaysWhyNot) {
  const testing_support::TempDirectory folder;
  const json summary = summaryWithArena("Game/Versus/Arena1");
  std::string error;
  EXPECT_TRUE(writeReport(summary, (folder / "lab.html").string(), error)) << error;
  // The page is built a second time for its size, so a file cut short would be noticed.
  EXPECT_EQ(std::filesystem::file_size(folder / "lab.html"), reportPage(summary).size());
  EXPECT_FALSE(std::filesystem::exists(folder / "lab.html.tmp"));
  // The parent folder does not exist, so the write must fail by returning false with a reason in
  // `error`.
  EXPECT_FALSE(writeReport(summary, (folder / "no-such-folder" / "lab.html").string(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
