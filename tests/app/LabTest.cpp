// `gapshot sim --careers` as a user runs it: the careers in their own processes, and shards
// that merge into the summary of one run.
#include "tests/support/TempDirectory.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Finished {
  int code = -1;
  std::string out;
};

// Runs the program with these arguments; its diagnostics go to `log`.
Finished gapshot(const std::string& arguments, const fs::path& log) {
  const std::string command = std::string(GAPSHOT_PROGRAM) + " " + arguments + " 2>" + log.string();
  Finished run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class Lab : public ::testing::Test {
 protected:
  fs::path file(const std::string& name) const { return folder_.path() / name; }

  testing_support::TempDirectory folder_;
};

TEST_F(Lab, FourShardsMergeIntoTheSummaryOfOneRunWhateverItsJobs) {
  const std::string plan = std::string("sim --content-dir ") + GAPSHOT_CONTENT_DIR +
                           " --careers 2 --matches 1 --skill 0.2,0.9 --seed 5";
  // One run of all careers, three at a time, and the four shards, each the one process of its
  // career, all play at once.
  std::string shards, together = std::string(GAPSHOT_PROGRAM) + " " + plan + " --jobs 3 --json >" +
                                 file("one.json").string() + " 2>" + file("one.log").string() +
                                 " & ";
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    shards += " " + file("shard" + n + ".json").string();
    together += std::string(GAPSHOT_PROGRAM) + " " + plan + " --shard " + n + "/4 --json >" +
                file("shard" + n + ".json").string() + " 2>" + file("shard" + n + ".log").string() +
                " & ";
  }
  ASSERT_EQ(std::system((together + "wait").c_str()), 0);
  std::ifstream one(file("one.json"));
  const auto summary = nlohmann::json::parse(one, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(summary.contains("careers")) << summary;
  ASSERT_EQ(summary["careers"].size(), 4u);
  for (const auto& career : summary["careers"])
    EXPECT_EQ(career["matches"], 1);

  const Finished merged = gapshot("sim merge --json" + shards, file("merge.log"));
  ASSERT_EQ(merged.code, 0);
  EXPECT_EQ(nlohmann::json::parse(merged.out), summary);

  // The text summary and the page come from the merged careers alike.
  const Finished text =
      gapshot("sim merge" + shards + " --report " + file("lab.html").string(), file("text.log"));
  ASSERT_EQ(text.code, 0);
  EXPECT_NE(text.out.find("skill 0.2: 2 careers, 2 matches"), std::string::npos) << text.out;
  EXPECT_TRUE(fs::exists(file("lab.html")));

  // Three shards of four are not the whole run.
  const Finished partial =
      gapshot("sim merge" + shards.substr(0, shards.rfind(' ')), file("partial.log"));
  EXPECT_EQ(partial.code, 1);
  EXPECT_EQ(partial.out, "");
}

}  // namespace
