/*
 * Catches fatal signals and writes a text report about the crash before the process dies of the
 * same signal. start() copies the folder, warms up the unwinder, hooks the log and only then
 * installs the handlers, because onFatalSignal() may read nothing but the prepared global `state`.
 * Log lines flow through a spdlog sink into a ring there, and writeReport() later prints them
 * after the stack. reports() finds the finished files again by their name pattern.
 */
#include "engine/services/CrashReporter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace engine::services::CrashReporter {
namespace {

constexpr std::array kSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kLogLines = 32, kLogLineBytes = 240;
// Bounds the path built in the handler: the folder plus 64 bytes leaves room for "/crash-", the
// 15-character stamp, a dash, up to 20 digits of process id, ".txt" and the terminator, 48 bytes
// in all.
constexpr std::size_t kMaxFolderBytes = 3000;

#ifdef NDEBUG
constexpr const char* kBuild = "gapshot, optimised build, compiler " __VERSION__;
#else
constexpr const char* kBuild = "gapshot, debug build, compiler " __VERSION__;
#endif

// Everything the handler reads, prepared beforehand.
struct State {
  char folder[kMaxFolderBytes + 1] = {};
  // Entry i belongs to kSignals[i]; stop() relies on this pairing.
  struct sigaction previous[kSignals.size()] = {};
  bool started = false;
  // Set by the first fatal signal and not cleared, so one process writes at most one report.
  std::atomic<bool> reporting{false};
  // The last log lines, a ring written under the sink's lock and read by the handler without it
  // (a line being written at the moment of the crash may come out torn).
  char lines[kLogLines][kLogLineBytes] = {};
  // Counts the lines ever stored and is not wrapped itself; a slot is this count modulo kLogLines.
  std::atomic<std::size_t> nextLine{0};
};
State state;
// The handler runs here because a thread that overflowed its stack has no room left. writeReport()
// alone needs over 3 KB for its path.
alignas(16) char altStack[64 * 1024];

class LastLinesSink : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  // Runs under base_sink's mutex, so there is a single writer and a plain load and store of the
  // counter suffice.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    const std::size_t slot = state.nextLine.load() % kLogLines;
    // One byte is kept for the terminator: a 300-byte line keeps its first 239 bytes.
    const std::size_t n = std::min(formatted.size(), kLogLineBytes - 1);
    std::memcpy(state.lines[slot], formatted.data(), n);
    state.lines[slot][n] = '\0';
    // Advanced after the copy, so the handler does not count a line before its text is in place.
    state.nextLine.store(state.nextLine.load() + 1);
  }
  void flush_() override {}
};

// Async-signal-safe output helpers.
void put(int fd, const char* text) {
  // write() may take fewer bytes than asked, so the loop goes on with the rest; an error ends the
  // output silently.
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}
// Digits of `v`, at least `width` of them, into `out` (which has room for 24).
char* digits(char* out, unsigned long long v, int width = 1) {
  char tmp[24];
  int n = 0;
  // Digits come out lowest first and are reversed below. The do-while gives "0" for zero, and the
  // padding turns 7 at width 2 into "07".
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && n < 23);
  while (n < width && n < 23)
    tmp[n++] = '0';
  while (n > 0)
    *out++ = tmp[--n];
  *out = '\0';
  // Points at the terminator, so that callers can go on appending from there.
  return out;
}
void putNumber(int fd, unsigned long long v) {
  char buffer[24];
  digits(buffer, v);
  put(fd, buffer);
}

// Returns literals only, since strsignal() is not async-signal-safe.
const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGFPE:
      return "SIGFPE (arithmetic error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGABRT:
      return "SIGABRT (aborted)";
    default:
      return "fatal signal";
  }
}

// "YYYY-MM-DD HH:MM:SS" of a UTC time, computed without the C library's time zone code.
void formatUtc(char* out, long long seconds) {
  long long days = seconds / 86400, rest = seconds % 86400;
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  days += 719468;
  // An era is 400 years, or 146097 days, and years are counted from 1 March so that a leap day
  // comes last. For 1970-01-01, days is 719468, giving era 4, doe 135080, yoe 369 and doy 306; mp
  // 10 then means January, day 1.
  const long long era = days / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, hence the added one: 369 + 1600 +
  // 1 = 1970.
  const long long year = yoe + era * 400 + (month <= 2);
  out = digits(out, year, 4);
  *out++ = '-';
  out = digits(out, month, 2);
  *out++ = '-';
  out = digits(out, day, 2);
  *out++ = ' ';
  out = digits(out, rest / 3600, 2);
  *out++ = ':';
  out = digits(out, rest / 60 % 60, 2);
  *out++ = ':';
  digits(out, rest % 60, 2);
}

void writeReport(int sig, const siginfo_t* info) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char stamp[32];
  formatUtc(stamp, now.tv_sec);
  // crash-YYYYMMDD-HHMMSS-<pid>.txt
  char path[kMaxFolderBytes + 64];
  char* p = path;
  for (const char* f = state.folder; *f;)
    *p++ = *f++;
  for (const char* f = "/crash-"; *f;)
    *p++ = *f++;
  // Keeps the digits and turns the space into a dash: "2000-02-29 00:00:00" becomes
  // "20000229-000000".
  for (const char* s = stamp; *s; ++s) {
    if (*s >= '0' && *s <= '9') *p++ = *s;
    if (*s == ' ') *p++ = '-';
  }
  *p++ = '-';
  p = digits(p, static_cast<unsigned long long>(::getpid()));
  for (const char* f = ".txt"; *f;)
    *p++ = *f++;
  *p = '\0';
  // O_EXCL never overwrites an existing report; if the file cannot be created, no report is
  // written and the handler goes on to end the process.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  put(fd, "gapshot crash report\nsignal: ");
  putNumber(fd, static_cast<unsigned long long>(sig));
  put(fd, " ");
  put(fd, signalName(sig));
  // si_pid names a sender only for a signal sent by kill(); for a memory fault the same storage
  // holds other data.
  if (info && info->si_code == SI_USER) {
    put(fd, ", sent by process ");
    putNumber(fd, static_cast<unsigned long long>(info->si_pid));
  }
  put(fd, "\ntime: ");
  put(fd, stamp);
  put(fd, " UTC\nbuild: ");
  put(fd, kBuild);
  put(fd, "\nprocess: ");
  putNumber(fd, static_cast<unsigned long long>(::getpid()));
  put(fd, "\n\nstack:\n");
  void* frames[64];
  const int n = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, n, fd);
  put(fd, "\nlast log lines:\n");
  // Prints oldest first: with 40 lines stored, i runs from 8 to 39, that is slots 8 to 31 and then
  // 0 to 7. Each line brings its own newline from the sink's formatter.
  const std::size_t next = state.nextLine.load();
  for (std::size_t i = next > kLogLines ? next - kLogLines : 0; i < next; ++i)
    put(fd, state.lines[i % kLogLines]);
  ::fsync(fd);
  ::close(fd);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  if (!state.reporting.exchange(true)) writeReport(sig, info);
  // Die as the process would have: the default action, once the handler returns (the signal is
  // blocked until then; a fault re-executes and faults again).
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}

}  // namespace

// Attaches to the logger that is the default at this moment. The sink list is not locked by
// spdlog, so call this before other threads log.
void keepLogLines() {
  static bool added = false;
  if (added) return;
  auto sink = std::make_shared<LastLinesSink>();
  sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  spdlog::default_logger()->sinks().push_back(sink);
  added = true;
}

std::filesystem::path folderIn(const std::filesystem::path& dataFolder) {
  return dataFolder / "crashes";
}

bool start(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Made absolute so that a later change of the working directory does not move the reports. A
  // failed creation is caught by the is_directory() test.
  const std::string text = std::filesystem::absolute(folder, ec).string();
  if (ec || text.size() > kMaxFolderBytes || !std::filesystem::is_directory(folder, ec)) {
    spdlog::error("crash reporting: cannot use the folder {}", folder.string());
    return false;
  }
  // Copied before the `started` check, which is how a second call changes the folder without
  // saving our own handlers as the previous ones.
  std::memcpy(state.folder, text.c_str(), text.size() + 1);
  if (state.started) return true;
  // backtrace() loads its unwinder on first use, which is not safe inside a handler.
  void* warm[1];
  ::backtrace(warm, 1);
  keepLogLines();
  stack_t stack{};
  stack.ss_sp = altStack;
  stack.ss_size = sizeof altStack;
  ::sigaltstack(&stack, nullptr);  // a stack overflow still gets its report
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO selects the three-argument handler, and SA_ONSTACK moves it to the alternate
    // stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[i], &action, &state.previous[i]);
  }
  state.started = true;
  return true;
}

bool isStarted() {
  return state.started;
}

// The log sink and the folder stay in place; a later start() saves the current handlers anew and
// installs ours again.
void stop() {
  if (!state.started) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    ::sigaction(kSignals[i], &state.previous[i], nullptr);
  state.started = false;
}

std::vector<std::filesystem::path> reports(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, as the error goes to `ec`.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("crash-") && name.ends_with(".txt")) out.push_back(entry.path());
  }
  // The stamp runs from year to second at fixed width, so sorting by name sorts by time; within
  // one second the process id's text decides.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine::services::CrashReporter
