// Opening a link outside the game. Only web pages (http, https) and app-store pages (market,
// itms-apps) are accepted, and a link never passes through a shell. Every accepted request is
// recorded in the service store ("links"); it is opened only where a platform opener is
// installed (the windowed app installs one), so headless runs just record it.
#pragma once

#include <functional>
#include <string>

namespace engine::services {

// True when `url` was accepted (recorded, and handed to the platform opener when there is one).
bool openLink(const std::string& url);
// Whether `url` has an accepted scheme and nothing a platform opener could misread (spaces,
// control characters, quotes).
bool isOpenableLink(const std::string& url);

// The application's package identifier, and its details page in the app store.
inline constexpr const char* kApplicationId = "org.gapshot.game";
std::string appDetailsLink();

// The platform's opener; empty to record only.
void setLinkOpener(std::function<bool(const std::string& url)> opener);

}  // namespace engine::services
