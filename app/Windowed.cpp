/*
 * Opens the window and runs the real-time loop, then saves the last frame if a screenshot path is
 * given. playWindowed returns 1 unless the runtime has a graphics subsystem, so openWindow comes
 * first. Each frame is stepped by the measured length of the one before it, and the last one is
 * recognised before it runs, so that its capture can be requested in time.
 */
#include "app/Windowed.h"

#include "engine/core/Runtime.h"
#include "engine/platform/GraphicsSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return v && *v;
}

}  // namespace

bool displayAvailable() {
  return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
}

engine::Result<void> openWindow(engine::Runtime& runtime, const WindowedRun& run) {
  engine::graphics::GraphicsSettings settings;
  settings.window.width = run.width;
  settings.window.height = run.height;
  return engine::graphics::installGraphics(runtime, settings);
}

int playWindowed(engine::Runtime& runtime, const WindowedRun& run) {
  using Clock = std::chrono::steady_clock;
  auto* graphics = runtime.subsystem<engine::graphics::GraphicsSystem>();
  if (!graphics) {
    std::fprintf(stderr, "gapshot: no window to play in\n");
    return 1;
  }
  Clock::time_point last = Clock::now();
  float delta = 1.f / 60.f;  // the first frame's, before any time is measured
  while (!runtime.quitRequested()) {
    const Clock::time_point start = Clock::now();
    // Looks one frame ahead: with 3 seconds to play, 2.99 s elapsed and a delta of 0.017 s, this
    // frame reaches 3.007 s and is the last. A negative limit never ends the run here.
    const bool lastFrame =
        run.seconds >= 0 && runtime.time().unscaledTime + delta >= double(run.seconds);
    if (run.beforeFrame) run.beforeFrame(runtime);
    if (lastFrame && !run.screenshot.empty()) graphics->requestCapture();
    runtime.frame(delta);
    if (run.afterFrame) run.afterFrame(runtime);
    if (lastFrame) break;
    if (const int rate = runtime.time().targetFrameRate; rate > 0)
      std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / rate));
    // Measured after the sleep, so the next delta includes the time spent holding the target rate.
    const Clock::time_point now = Clock::now();
    delta = std::chrono::duration<float>(now - last).count();
    last = now;
  }
  if (run.screenshot.empty()) return 0;
  std::optional<engine::render::Image> frame = graphics->takeCapture();
  // Quitting before the time is up leaves the loop without a capture having been requested.
  if (!frame) {
    std::fprintf(stderr, "gapshot: no screenshot written: the game ended before the last frame\n");
    return 1;
  }
  if (auto saved = engine::render::savePng(*frame, run.screenshot); !saved) {
    std::fprintf(stderr, "gapshot: no screenshot written: %s\n", saved.error().c_str());
    return 1;
  }
  std::printf("gapshot: screenshot %s (%dx%d)\n", run.screenshot.c_str(), frame->width,
              frame->height);
  return 0;
}
