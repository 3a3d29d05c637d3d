/*
 * Runs the play and check commands, which both register the game's types and then test the content
 * in a temporary runtime. A play run goes on to build its own runtime, adds window, sound and
 * recorder, loads the start scene and steps frames as a tour, in a window or headless. Hooks
 * around each frame of the last two feed the screen opener, the tally and the recorder. The exit
 * code gathers the failures of these parts.
 */
#include "app/Commands.h"

#include "app/Autopilot.h"
#include "app/MatchTally.h"
#include "app/ReplayRecorder.h"
#include "app/RunSetup.h"
#include "app/ScreenOpener.h"
#include "app/Tour.h"
#include "app/Windowed.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/DebugText.h"
#include "engine/platform/GraphicsSystem.h"
#include "engine/platform/MixerAudioDevice.h"
#include "engine/routing/PointerRouter.h"
#include "game/ContentCheck.h"
#include "game/GameTypes.h"
#include "game/core/EventObject.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr const char* kStartScene = "App";
constexpr float kHeadlessSeconds = 5;    // a headless play run without --seconds
constexpr float kScreenshotSeconds = 3;  // a screenshot run without --seconds

engine::RuntimeSettings settingsFor(const Options& options) {
  engine::RuntimeSettings s;
  s.contentDir = options.contentDir;
  s.seed = options.seed;
  s.crashReporting = true;
  return s;
}
}  // namespace

namespace {
// --autoplay: the autopilot plays through a scripted pointer, which speaks over the mouse.
FrameHook autoplayer(engine::Runtime& runtime, const Options& options) {
  if (auto* graphics = runtime.subsystem<engine::graphics::GraphicsSystem>())
    graphics->pointerFromWindow = false;
  auto& pointer = runtime.addSubsystem(std::make_unique<engine::ScriptedPointer>());
  // Shared because the hook is copied into another hook in runPlay() and an Autopilot cannot be
  // copied; the copies all drive this one pilot, which lives as long as the last of them.
  auto pilot = std::make_shared<Autopilot>(runtime, pointer, options.skill, options.seed);
  pilot->arena = options.arena;
  return [pilot](engine::Runtime&) { pilot->update(); };
}
}  // namespace

namespace {
// Every file of the content folder loaded in a runtime of its own; the problems go to standard
// error.
ContentReport checkedContent(const Options& options) {
  // Ends with this function, so nothing loaded for the check is carried into the run that follows;
  // only the report is returned.
  engine::Runtime runtime(settingsFor(options));
  ContentReport report = checkContent(runtime);
  for (const std::string& p : report.problems)
    std::fprintf(stderr, "%s\n", p.c_str());
  return report;
}
}  // namespace

int runPlay(const Options& options) {
  // Has to come before the first runtime loads content, which the check on the next lines already
  // does.
  registerGameTypes(engine::registry());
  // Bad content fails here with its message, not in the middle of a match.
  if (!checkedContent(options).ok()) return 1;
  // Declared ahead of the recorder and the tally, which are built on it, so it is destroyed after
  // them.
  engine::Runtime runtime(settingsFor(options));
  engine::installSubsystems(runtime);
  WindowedRun windowed{.width = options.width,
                       .height = options.height,
                       .seconds = options.seconds,
                       .screenshot = options.screenshot,
                       .beforeFrame = {},
                       .afterFrame = {}};
  // Negative seconds mean that no length was given. A given length is kept, also for a screenshot.
  if (windowed.seconds < 0 && !windowed.screenshot.empty()) windowed.seconds = kScreenshotSeconds;
  bool inWindow = false;
  // A tour never asks for a window. For other runs a missing display or a window that fails to
  // open is reported but is no error: the run goes on headless and can still return 0.
  if (!options.tour) {
    if (!displayAvailable()) {
      std::fprintf(stderr,
                   "gapshot: no display (DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER unset)\n");
    } else if (auto opened = openWindow(runtime, windowed); !opened) {
      std::fprintf(stderr, "gapshot: no window: %s\n", opened.error().c_str());
    } else {
      inWindow = true;
    }
  }
  setUpRun(runtime, options, inWindow);
  // Sound only with a window; headless runs record what they would have played.
  engine::installAudio(runtime, engine::audio::openAudioDevice({.silent = !inWindow}),
                       options.soundsDir);
  // Without the autopilot the recording and the tally are given skill 0, whatever the options say.
  const float skill = options.autoplay ? options.skill : 0;
  std::unique_ptr<ReplayRecorder> recorder;
  if (!options.record.empty()) {
    recorder = std::make_unique<ReplayRecorder>(
        runtime,
        ReplayRecorder::Settings{
            .file = options.record, .options = options, .skill = skill, .fullScreenAds = inWindow});
  }
  auto start = runtime.scenes().load(kStartScene);
  if (!start) {
    std::fprintf(stderr, "gapshot: %s\n", start.error().c_str());
    return 1;
  }
  // What a recording ends with: the summary of the matches played.
  std::unique_ptr<MatchTally> tally;
  // Made exactly when there is a recorder, which is why the end of the run can use the tally
  // without testing it.
  if (recorder) tally = std::make_unique<MatchTally>(runtime, options.seed, skill);
  // The tally takes in the frame before the recorder does. Both are captured by reference, so this
  // hook must not outlive the function.
  FrameHook afterFrame = [&tally, &recorder](engine::Runtime&) {
    if (tally) tally->afterFrame();
    if (recorder) recorder->afterFrame();
  };
  int rc = 0;
  ScreenOpener screen(options.screen);
  FrameHook openScreen = [&screen, &options](engine::Runtime& rt) {
    if (!options.screen.empty()) screen.update(rt);
  };
  if (options.tour) {
    std::printf("gapshot: a tour of the application, headless\n");
    // An arena of -1, which means no choice elsewhere, becomes arena 0 here.
    rc = runTour(runtime, std::max(options.arena, 0)) ? 0 : 1;
  } else if (inWindow) {
    FrameHook pilot = options.autoplay ? autoplayer(runtime, options) : FrameHook{};
    // The screen opener acts before the pilot in each frame. Both hooks are copied in, and an
    // empty pilot is skipped.
    windowed.beforeFrame = [openScreen, pilot](engine::Runtime& rt) {
      openScreen(rt);
      if (pilot) pilot(rt);
    };
    windowed.afterFrame = afterFrame;
    engine::DebugText::current().visible = options.readouts;
    std::printf("gapshot: playing '%s' in a %dx%d window\n", kStartScene, options.width,
                options.height);
    rc = playWindowed(runtime, windowed);
  } else {
    const float seconds = options.seconds < 0 ? kHeadlessSeconds : options.seconds;
    std::printf("gapshot: running '%s' headless for %.1f s\n", kStartScene, seconds);
    const float frame = 1.f / 60.f;
    // Each step is a fixed 1/60 s and not measured time, so 5 s are 300 frames on a fast or a slow
    // machine, unless the game asks to quit sooner.
    for (double t = 0; t < seconds && !runtime.quitRequested(); t += frame) {
      openScreen(runtime);
      runtime.frame(frame);
      afterFrame(runtime);
    }
  }
  // A screen that could not be opened fails the run even when all its frames went well.
  if (screen.failed()) rc = 1;
  // Sent while the recorder and the tally still exist and before the recording is finished.
  runtime.notifyQuit();
  if (recorder) {
    // A recording that cannot be written fails the run, though the play itself is over.
    if (auto written = recorder->finish(tally->summary(0)); !written) {
      std::fprintf(stderr, "gapshot: %s\n", written.error().c_str());
      rc = 1;
    }
  }
  std::printf("gapshot: %lld frames, %.2f s of game time; bye\n",
              static_cast<long long>(runtime.time().frameCount), runtime.time().time);
  return rc;
}

int runCheck(const Options& options) {
  registerGameTypes(engine::registry());
  const ContentReport report = checkedContent(options);
  // The counts go to standard output; the problems themselves are already on standard error, from
  // checkedContent().
  std::printf("content: %d scenes, %d templates, %d assets, %d links, %zu problems\n",
              report.scenes, report.templates, report.assets, report.links, report.problems.size());
  return report.ok() ? 0 : 1;
}
