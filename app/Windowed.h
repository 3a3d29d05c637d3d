// The windowed game: a window on the runtime, real-time frames, an optional screenshot of the
// last frame and hooks that run before every frame (the scripted player plugs in there) and after
// it (a recording).
#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <string>

namespace engine {
class Runtime;
}

// Called before each frame with the runtime, e.g. to press and move a scripted pointer.
using FrameHook = std::function<void(engine::Runtime&)>;

struct WindowedRun {
  int width = 540, height = 960;  // window size in screen points: a portrait phone
  float seconds = -1;             // real seconds to play; negative: until the window closes
  std::string screenshot;         // a PNG of the last frame is written here when set
  FrameHook beforeFrame;
  FrameHook afterFrame;  // e.g. a recording
};

// Whether a window can be shown: a display, or a video driver chosen by SDL_VIDEODRIVER (the
// offscreen one draws without any display).
bool displayAvailable();
// Installs the window and drawing on `runtime`; a failure saying why when it cannot.
engine::Result<void> openWindow(engine::Runtime& runtime, const WindowedRun& run);
// Plays frames in real time until the window closes, the game quits or the time is up, then
// writes the screenshot. Returns the process exit code.
int playWindowed(engine::Runtime& runtime, const WindowedRun& run);
