/*
 * Validates a link and passes it to a replacement opener if one is set, else to xdg-open on the
 * desktop. Unlike an accepted link's fate in the service store, the result here tells whether an
 * opener took it.
 */
#include "engine/services/OpenLink.h"

#include <array>
#include <cstdlib>
#include <spawn.h>
#include <spdlog/spdlog.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

namespace {

std::function<bool(const std::string&)>& opener() {
  static std::function<bool(const std::string&)> f;
  return f;
}

// The desktop's opener, started without a shell; a detached waiter reaps it.
bool spawnOpener(const std::string& url) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Without an X or Wayland display there is nothing to show the page on; a variable set to empty
  // counts as unset.
  if (!(display && *display) && !(wayland && *wayland)) {
    spdlog::info("link: no desktop to open '{}'", url);
    return false;
  }
  // argv needs writable strings, so both are local copies that live through the spawn call.
  std::string program = "xdg-open";
  std::string arg = url;
  std::array<char*, 3> argv{program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Returns an error number rather than -1, hence the comparison with zero.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
    spdlog::warn("link: could not start xdg-open for '{}'", url);
    return false;
  }
  // Without waitpid() the finished child would stay a zombie; waiting here would block the caller
  // until xdg-open ends.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

bool isOpenableLink(const std::string& url) {
  constexpr std::array<std::string_view, 4> kSchemes = {"https://", "http://", "market://",
                                                        "itms-apps://"};
  if (url.empty() || url.size() > 2048) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  for (std::string_view scheme : kSchemes) {
    // The match is anchored at the start, which also rules out a leading '-' that xdg-open would
    // read as an option.
    if (url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0) return true;
  }
  return false;
}

bool openLink(const std::string& url) {
  if (!isOpenableLink(url)) {
    spdlog::warn("link: refused '{}' (only web and store addresses open)", url);
    return false;
  }
  spdlog::info("link: open '{}'", url);
  if (opener()) return opener()(url);
  return spawnOpener(url);
}

void setLinkOpener(std::function<bool(const std::string&)> f) {
  opener() = std::move(f);
}

}  // namespace engine
