/*
 * Checks that a save file survives being dumped as text and packed again: each .dat file of the
 * test data goes through both commands, by way of a temporary file, and must come back byte for
 * byte. A file that is no save must give exit code 1 and a message on stderr. The commands are
 * called as functions in this process, while gtest captures what they print.
 */
#include "app/Commands.h"
#include "tests/support/TempDirectory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {
namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// dump prints to stdout; capture it into a file for pack.
std::string dumpToString(const std::string& file) {
  testing::internal::CaptureStdout();
  int rc = runSaveDump(file);
  // The capture ends before the check below, whose failure message would otherwise be captured as
  // well.
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0) << file;
  return out;
}

TEST(SaveCommand, DumpThenPackGivesBackTheSameBytesForEveryGoldenFile) {
  const fs::path dir = fs::path(GAPSHOT_TESTDATA_DIR) / "nrbf";
  const testing_support::TempDirectory tmp;
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".dat") continue;
    ++files;
    SCOPED_TRACE(e.path().filename().string());
    // The unnamed stream closes at the end of this statement, so the dump is complete on disk
    // before pack reads it.
    std::ofstream(tmp / "dump.json") << dumpToString(e.path().string());
    ASSERT_EQ(runSavePack((tmp / "dump.json").string(), (tmp / "packed.dat").string()), 0);
    EXPECT_EQ(readAll(tmp / "packed.dat"), readAll(e.path()));
  }
  // Without this count, a folder holding no .dat file would let the test pass with nothing
  // checked.
  EXPECT_GT(files, 0);
}

TEST(SaveCommand, AnUnreadableFileIsReportedNotCrashedOn) {
  const testing_support::TempDirectory tmp;
  const fs::path bad = tmp / "not-a-save.dat";
  std::ofstream(bad) << "hello";
  testing::internal::CaptureStderr();
  EXPECT_EQ(runSaveDump(bad.string()), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("unreadable"), std::string::npos);
}

}  // namespace
