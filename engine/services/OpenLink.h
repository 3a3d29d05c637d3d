// Opening a link through the platform. Only web addresses and store pages are accepted
// (http, https, market, itms-apps) and the address goes to the desktop's opener as a single
// argument, never through a shell.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Whether `url` has an accepted scheme and nothing a launcher could misread (no spaces, no
// control characters, no leading '-').
bool isOpenableLink(const std::string& url);

// Opens an acceptable link; false (and a log line) for any other, or when nothing could open it.
bool openLink(const std::string& url);

// Replaces the platform's opener (tests, headless tools); an empty function restores it.
void setLinkOpener(std::function<bool(const std::string&)> opener);

}  // namespace engine
