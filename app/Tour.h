#pragma once

#include <string>

namespace engine {
class Runtime;
}

// A scripted walk through the application, headless: waits for the menu, starts a game in the
// chosen arena, pauses, resumes and quits back to the menu, saying each step on stdout.
// False, with the reason printed, when a step does not happen in time.
bool runTour(engine::Runtime& runtime, int arena);
