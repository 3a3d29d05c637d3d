// Crash reporting: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) a handler writes a
// text report into a folder (`crashes/` of the data folder) and lets the process die of the same
// signal. The report holds the signal, the time, the build, the stack (function names come from
// the executable's exported symbols) and the last lines of the platform log. The handler does
// only what is safe inside a signal handler: everything it needs is prepared when reporting
// starts.
#pragma once

#include <filesystem>
#include <vector>

namespace engine::services::CrashReporter {

// Keeps the last lines of the platform log from now on, for the reports (start() does it too;
// calling it first thing in main keeps the lines logged before reporting starts).
void keepLogLines();

// The folder the reports of a data folder go to.
std::filesystem::path folderIn(const std::filesystem::path& dataFolder);

// Creates `folder` and installs the handlers (again with a new folder when already started).
// False, with nothing installed, when the folder cannot be made or its path is too long.
bool start(const std::filesystem::path& folder);
bool isStarted();
// Puts back the handlers that were there before start().
void stop();

// The reports in `folder`, oldest first.
std::vector<std::filesystem::path> reports(const std::filesystem::path& folder);

}  // namespace engine::services::CrashReporter
