// The local services' start-up check: whether what they need on this machine is there (their
// data folder can be made). It completes off the main thread, as an outside service's does; the
// status reaches `done` on the main thread: "available", else "unavailable: <reason>".
#pragma once

#include <functional>
#include <string>

namespace engine {
class Runtime;
}

namespace engine::services {

inline constexpr const char* kAvailable = "available";

void checkDependencies(Runtime& runtime, std::function<void(const std::string& status)> done);

}  // namespace engine::services
