/*
 * Checks a link, records it and hands it to the installed opener, if any. A refused link is logged
 * but not recorded.
 */
#include "engine/services/LinkOpener.h"

#include "engine/services/ServiceStore.h"

#include <spdlog/spdlog.h>

namespace engine::services {
namespace {
std::function<bool(const std::string&)>& opener() {
  static std::function<bool(const std::string&)> f;
  return f;
}
}  // namespace

bool isOpenableLink(const std::string& url) {
  static constexpr const char* schemes[] = {"http://", "https://", "market://", "itms-apps://"};
  bool known = false;
  for (const char* s : schemes)
    known = known || (url.starts_with(s) && url.size() > std::string_view(s).size());
  if (!known || url.size() > 2048) return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the control-character
  // test.
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  }
  return true;
}

bool openLink(const std::string& url) {
  if (!isOpenableLink(url)) {
    spdlog::warn("links: refused to open '{}': not a web or store link", url);
    return false;
  }
  const bool platform = static_cast<bool>(opener());
  // Recorded before the opener runs: `opened` tells that an opener is installed, not that it
  // succeeded.
  record("links", "openLink", {{"url", url}, {"opened", platform}});
  if (platform && !opener()(url)) spdlog::warn("links: the platform could not open {}", url);
  return true;
}

std::string appDetailsLink() {
  return std::string("market://details?id=") + kApplicationId;
}

void setLinkOpener(std::function<bool(const std::string&)> f) {
  opener() = std::move(f);
}

}  // namespace engine::services
