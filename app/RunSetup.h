// What play and sim set up alike from the command line: the clock and the ad service.
#pragma once

#include "app/Options.h"

#include <optional>
#include <string>

namespace engine {
class Runtime;
}

// "2027-01-03T23:59:30" as that local time; nothing for any other text.
std::optional<std::chrono::system_clock::time_point> parseLocalTime(const std::string& text);

// Starts the runtime's clock at --clock and installs the ad service for --ads; a windowed run
// shows its ads full screen and waits for their close button.
void setUpRun(engine::Runtime& runtime, const Options& options, bool windowed);
