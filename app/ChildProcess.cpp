/*
 * Starts a program with fork and exec, its output going to two files, and collects its exit status
 * once. pid_ holds the state: above zero there is a child still to be waited for, which either
 * poll() or the destructor does. The owner calls poll() until it returns true and then reads
 * exitCode() and error().
 */
#include "app/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& out, const std::filesystem::path& err) {
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (outFd < 0 || errFd < 0) {
    error_ = "cannot write " + (outFd < 0 ? out : err).string() + ": " + std::strerror(errno);
    if (outFd >= 0) ::close(outFd);
    if (errFd >= 0) ::close(errFd);
    return;
  }
  // Everything the child needs is made before the fork: after it, only calls that are safe in a
  // copy of a process that may have threads.
  std::vector<char*> argv;
  // execv takes pointers to non-const text but does not write to it. The strings belong to the
  // caller and outlive the call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);  // the parent died before the line above
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // Kept at once, because the close calls below may overwrite errno.
  const int forkErrno = errno;
  ::close(outFd);
  ::close(errFd);
  if (pid < 0) {
    error_ = std::string("cannot start a process: ") + std::strerror(forkErrno);
    return;
  }
  pid_ = pid;
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // Blocks until the child is gone; a wait cut short by a signal is repeated, so no zombie stays
  // behind.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

bool ChildProcess::poll() {
  if (pid_ <= 0) return true;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0 || (done < 0 && errno == EINTR)) return false;
  // Once collected, the number may be given to another process, which the destructor must not
  // signal.
  pid_ = -1;
  if (done < 0) {
    error_ = std::string("lost the child process: ") + std::strerror(errno);
    exitCode_ = 127;
  } else {
    // A child ended by SIGTERM, signal 15, reports 128 + 15 = 143.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return true;
}
