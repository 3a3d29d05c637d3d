/*
 * Checks that a process killed by a signal leaves a readable report behind and that a folder that
 * cannot be created keeps reporting off. The crash happens in a forked child, while the parent
 * waits for it and then reads the report from disk.
 */
#include "engine/services/CrashReporter.h"
#include "tests/support/TempDirectory.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace CrashReporter = engine::services::CrashReporter;

// A child process starts reporting, logs a line and dies of `sig`; the report it leaves.
TEST(CrashReporter, AFatalSignalLeavesOneReportAndTheProcessDiesOfIt) {
  for (int sig : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    const testing_support::TempDirectory temp;
    const fs::path dir = temp / "data";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // _exit ends the child without running the parent's exit handlers or flushing its copied
      // buffers. Code 3 means that reporting did not start, code 4 that the signal did not kill
      // the process.
      if (!CrashReporter::start(CrashReporter::folderIn(dir))) ::_exit(3);
      spdlog::info("the last words before the crash");
      ::raise(sig);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    // Writing the report must not swallow the signal: the parent still has to see the original
    // cause of death.
    EXPECT_EQ(WTERMSIG(status), sig);
    const auto reports = CrashReporter::reports(CrashReporter::folderIn(dir));
    ASSERT_EQ(reports.size(), 1u);
    std::stringstream text;
    text << std::ifstream(reports[0]).rdbuf();
    const std::string report = text.str();
    // The space after the number keeps signal 6 from matching a longer number such as 64.
    EXPECT_NE(report.find("signal: " + std::to_string(sig) + " "), std::string::npos) << report;
    for (const char* part : {"time: ", "build: ", "stack:\n", "the last words before the crash"})
      EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
  }
}

TEST(CrashReporter, AFolderThatCannotBeMadeStartsNothing) {
  const testing_support::TempDirectory temp;
  const fs::path file = temp / "file";
  // The temporary stream closes at the end of this statement, so the file is in place before start
  // runs.
  std::ofstream(file) << "a file where the folder would go";
  EXPECT_FALSE(CrashReporter::start(file / "crashes"));
  // The test above starts reporting in its child process alone, so this process is still without
  // it.
  EXPECT_FALSE(CrashReporter::isStarted());
}

}  // namespace
