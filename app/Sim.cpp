/*
 * Plays whole matches without a screen or sound and returns what was tallied. simulate builds the
 * runtime, loads the first scene and then repeats one fixed turn: the pilot acts, the runtime
 * advances a frame, and the tally and the optional recorder look at the result. runSim wraps this
 * for the command line, printing the summary and turning the error text into an exit code.
 */
#include "app/Sim.h"

#include "app/Autopilot.h"
#include "app/MatchTally.h"
#include "app/ReplayRecorder.h"
#include "app/RunFolder.h"
#include "app/RunSetup.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/routing/PointerRouter.h"
#include "engine/services/ServiceStore.h"
#include "engine/storage/DataFolder.h"
#include "game/GameTypes.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using nlohmann::json;

// Each frame is handed this fixed step rather than measured time, so the loop need not keep pace
// with the wall clock.
constexpr float kSimFrame = 1.f / 60.f;
// A match the players cannot finish in this much game time is given up as stuck.
constexpr float kMatchLimitSeconds = 30 * 60;

}  // namespace

json simulate(const Options& options, const SimSettings& sim, std::string& error) {
  const auto wallStart = std::chrono::steady_clock::now();
  auto wallSeconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  };
  // Declared before the runtime, so it is destroyed after it; the tally and recorder, which are
  // given the runtime, are declared later and go first.
  RunFolder folder(options.dataDir);
  registerGameTypes(engine::registry());
  engine::RuntimeSettings settings;
  settings.contentDir = options.contentDir;
  settings.seed = options.seed;
  settings.crashReporting = sim.crashReporting;
  engine::Runtime rt(settings);
  engine::installSubsystems(rt);
  engine::installAudio(rt, std::make_unique<engine::audio::SilentAudioDevice>(), options.soundsDir);
  setUpRun(rt, options, false);
  auto& pointer = rt.addSubsystem(std::make_unique<engine::ScriptedPointer>());
  // The pilot's seed follows from the run's seed alone, yet always differs from the one the
  // runtime got, because the constant is not zero.
  Autopilot pilot(rt, pointer, options.skill, options.seed ^ 0x9e3779b97f4a7c15ull);
  std::unique_ptr<ReplayRecorder> recorder;
  if (!sim.recordDir.empty()) {
    recorder = std::make_unique<ReplayRecorder>(
        rt, ReplayRecorder::Settings{.file = simReplayFile(sim.recordDir, options.seed),
                                     .options = options,
                                     .skill = pilot.player().skill(),
                                     .fullScreenAds = false});
  }

  // A failed load returns before the tally exists, so the summary is an empty one and the recorder
  // is not finished.
  auto start = rt.scenes().load("App");
  if (!start) {
    error = start.error();
    return MatchTally::empty(options.seed, pilot.player().skill());
  }
  MatchTally tally(rt, options.seed, pilot.player().skill());
  if (sim.progress) tally.onMatch = [&](const json& match) { printProgress(match, sim.matches); };
  double phaseStart = 0;
  Autopilot::Phase phase = pilot.phase();
  // Plays until the last match's result has been continued and the menu is back.
  while (tally.played() < sim.matches || pilot.phase() != Autopilot::Phase::AtMenu ||
         !pilot.atMenu()) {
    // The pilot must come before the frame, which then plays out what it did with the pointer; the
    // tally and recorder need the frame's outcome and come after it.
    pilot.update();
    rt.frame(kSimFrame);
    tally.afterFrame();
    if (recorder) recorder->afterFrame();
    const double now = rt.time().unscaledTime;
    // Each change of phase restarts the clock that the limit below is held against.
    if (pilot.phase() != phase) {
      phase = pilot.phase();
      phaseStart = now;
    }
    // A match may take 1800 seconds, any other phase 30: one entered at 100 is given up once the
    // time passes 130.
    const double limit = phase == Autopilot::Phase::Playing ? kMatchLimitSeconds : 30;
    if (now - phaseStart > limit) {
      error = phase == Autopilot::Phase::Playing ? "a match did not end"
                                                 : "the game did not reach the next step";
      // Leaves only the loop, so the matches played so far are still summed up and the recording
      // is still finished.
      break;
    }
  }
  rt.notifyQuit();
  json summary = tally.summary(wallSeconds());
  if (recorder) {
    // A failed write is reported only when no earlier error is set, so the first cause is kept.
    if (auto written = recorder->finish(summary); !written && error.empty())
      error = written.error();
  }
  return summary;
}

int runSim(const Options& options, const SimSettings& sim) {
  // The matches play in a fresh data folder; what the services heard goes to the player's store.
  engine::services::keepStoreIn(engine::storage::dataFolder().root());
  std::string error;
  SimSettings run = sim;
  // Set on a copy, as the caller's settings are const.
  run.crashReporting = true;
  const json summary = simulate(options, run, error);
  if (sim.json) {
    std::printf("%s\n", summary.dump().c_str());
  } else {
    printSummary(summary);
  }
  // The summary is already on stdout by now, even for a failed run; the error goes to stderr and
  // makes the exit code 1.
  if (!error.empty()) {
    std::fprintf(stderr, "gapshot sim: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
