// Runs this program (or another) again as a child process with its standard output and error in
// files, for work that needs a process of its own.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
 public:
  // Starts `program` with `arguments` (without the program's name); the child ends when this
  // process dies. On failure to start, `running()` is false and `error()` says why.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& out, const std::filesystem::path& err);
  ~ChildProcess();  // a child still running is stopped and waited for
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running() const { return pid_ > 0; }
  // True once the child has ended; `exitCode()` then holds its code (128 + signal when killed).
  bool poll();
  int exitCode() const { return exitCode_; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
  std::string error_;
};
