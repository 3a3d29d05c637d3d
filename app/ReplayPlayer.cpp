/*
 * Runs a recording through a new Runtime and compares the outcome with what was recorded.
 * playReplay first puts the start files, seed, clock, screen and input in place, then loads the
 * scene, so that loading already sees the recorded conditions. For each frame Pace waits its turn,
 * ReplayInput is handed the frame, the Runtime runs it, and the state is compared if the frame has
 * a check. A difference or a stop ends the loop early, yet a hash and summary are still made.
 * runReplay turns all this into text and an exit code.
 */
#include "app/ReplayPlayer.h"

#include "app/MatchTally.h"
#include "app/ReplayState.h"
#include "app/RunFolder.h"
#include "app/RunSetup.h"
#include "app/Windowed.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/GraphicsSystem.h"
#include "engine/platform/MixerAudioDevice.h"
#include "engine/storage/DataFolder.h"
#include "game/GameTypes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <thread>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Writes each recorded frame's input where the recording's writers did, at the frame's start,
// and keeps the recorded screen over a window's own.
class ReplayInput : public engine::Subsystem {
 public:
  // Sets the screen at once, for code that reads it before the first frame, such as the loading of
  // the scene.
  ReplayInput(engine::Runtime& rt, const engine::Screen& screen) : rt_(rt), screen_(screen) {
    rt_.screen() = screen_;
  }
  // Not owned: it points into the replay's frames, is set before each frame runs and is cleared
  // after the last.
  const ReplayFrame* frame = nullptr;  // the frame about to run

  // screen_ carries a change forward: a screen recorded on frame 10 alone still holds on frame 11.
  // It is put in place before the events, so they are applied under the screen they were recorded
  // with.
  void beginFrame() override {
    if (frame && frame->screen) screen_ = *frame->screen;
    rt_.screen() = screen_;
    if (!frame) return;
    for (const engine::InputEvent& e : frame->events)
      rt_.input().apply(e);
  }

 private:
  engine::Runtime& rt_;
  engine::Screen screen_;
};

// The window's keys that steer the replay: Space pauses, Right and Left double and halve the
// pace; closing the window (or Escape) stops.
class Pace {
 public:
  // Without a window the pointer is null, and wait then lets each frame run at once.
  explicit Pace(engine::graphics::GraphicsSystem* window) : window_(window) {}

  // Waits for the frame's turn at the chosen pace, and while paused; false once stopped.
  bool wait(float realDelta) {
    if (!window_) return true;
    using Clock = std::chrono::steady_clock;
    steer(window_->window().state());
    // No frame runs during a pause, so the loop has to poll the window itself to see the key that
    // ends it.
    while (paused_ && !stopped_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      steer(window_->window().pollEvents());
      // Moves the schedule along with the pause, so the frame after it still waits its own
      // duration.
      due_ = Clock::now();
    }
    if (stopped_) return false;
    // Counts from the last due time and not from now, so the time a frame took to compute comes
    // off the wait. At speed 2 a frame of 16 ms moves the due time on by 8 ms.
    due_ += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(realDelta / speed_));
    const Clock::time_point now = Clock::now();
    if (due_ > now) {
      std::this_thread::sleep_until(due_);
    } else {
      due_ = now;  // behind: go on from here rather than rush to catch up
    }
    return true;
  }

 private:
  // Speeds are powers of two from 1/8 to 16, so Left exactly undoes Right except at the limits. A
  // stop is final: nothing sets stopped_ back.
  void steer(const engine::render::PlatformState& state) {
    using engine::Key;
    if (state.quitRequested || state.keys.wentDown(Key::Escape)) stopped_ = true;
    if (state.keys.wentDown(Key::Space)) paused_ = !paused_;
    if (state.keys.wentDown(Key::Right)) speed_ = std::min(speed_ * 2, 16.f);
    if (state.keys.wentDown(Key::Left)) speed_ = std::max(speed_ / 2, 1.f / 8);
  }

  engine::graphics::GraphicsSystem* window_;
  std::chrono::steady_clock::time_point due_ = std::chrono::steady_clock::now();
  float speed_ = 1;
  bool paused_ = false;
  bool stopped_ = false;
};

// Stops at the first file that fails, leaving those already written in the folder. Binary mode
// keeps the bytes from being altered by line-end conversion.
engine::Result<void> layOut(const ReplayFile& replay, const fs::path& folder) {
  for (const auto& [name, bytes] : replay.files) {
    auto path = engine::storage::DataFolder(folder).prepareFile(name);
    if (!path) return std::move(path).takeError();
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return engine::Result<void>::failure(fmt::format("cannot write {}", path->string()));
  }
  return {};
}

// The summary without what differs between runs of the same frames.
json comparable(json summary) {
  // Erasing an absent key does nothing, so this also works on the recorded summary, from which the
  // recorder has already dropped it.
  summary.erase("wallSeconds");
  return summary;
}

}  // namespace

// A failure means that the replay could not be played. A different result is no failure but goes
// into drift, and another build or content is only noted, since the replay may well play the same
// all the same.
engine::Result<ReplayOutcome> playReplay(const ReplayFile& replay, const ReplayRun& run) {
  ReplayOutcome outcome;
  if (replay.build != buildIdentity())
    outcome.notes.push_back(
        fmt::format("recorded by build '{}'; this is '{}'", replay.build, buildIdentity()));
  if (const std::string content = contentIdentity(run.contentDir); replay.content != content)
    outcome.notes.push_back(
        fmt::format("recorded with content {}; this content is {}", replay.content, content));

  // Declared before the Runtime, so it is destroyed after it and outlasts whatever the game's
  // shutdown still does.
  RunFolder folder("");
  if (folder.temporary().empty())
    return engine::Result<ReplayOutcome>::failure("no temporary folder for the replay's saves");
  if (auto laid = layOut(replay, folder.temporary()); !laid) return std::move(laid).takeError();

  registerGameTypes(engine::registry());
  engine::RuntimeSettings settings;
  settings.contentDir = run.contentDir;
  settings.seed = replay.seed;
  settings.fixedDeltaTime = replay.fixedDeltaTime;
  engine::Runtime rt(settings);
  engine::installSubsystems(rt);
  engine::graphics::GraphicsSystem* window = nullptr;
  if (run.window) {
    // As large as the recording's window: the first screen it had.
    engine::Screen shown = replay.screen;
    // The first frame that carries a screen gives the size. When none does, the header's screen
    // stays.
    const auto windowed = std::find_if(replay.frames.begin(), replay.frames.end(),
                                       [](const ReplayFrame& f) { return f.screen.has_value(); });
    if (windowed != replay.frames.end()) shown = *windowed->screen;
    WindowedRun shape;
    shape.width = shown.width;
    shape.height = shown.height;
    if (!displayAvailable())
      return engine::Result<ReplayOutcome>::failure("no display for a window");
    if (auto opened = openWindow(rt, shape); !opened)
      return engine::Result<ReplayOutcome>::failure("no window: " + opened.error());
    window = rt.subsystem<engine::graphics::GraphicsSystem>();
    // The window's keys are for Pace; the game gets its input from ReplayInput.
    window->feedsGame = false;
  }
  Options options;
  options.seed = replay.seed;
  options.ads = replay.ads;
  setUpRun(rt, options, replay.fullScreenAds);
  engine::installAudio(rt, engine::audio::openAudioDevice({.silent = !run.window}), run.soundsDir);
  auto& input = rt.addSubsystem(std::make_unique<ReplayInput>(rt, replay.screen));
  // The recorder switches its clock to following frames in the same way, from the instant stored
  // here, so both runs read the same time at the same frame.
  rt.clock().followFrames(
      engine::Clock::TimePoint(std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
          std::chrono::nanoseconds(replay.clock))));

  const auto wallStart = std::chrono::steady_clock::now();
  if (auto start = rt.scenes().load("App"); !start) return std::move(start).takeError();
  MatchTally tally(rt, replay.seed, replay.skill);
  std::unique_ptr<ReplayState> state;
  Pace pace(window);
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    const ReplayFrame& f = replay.frames[i];
    if (!pace.wait(f.realDelta)) {
      outcome.stopped = true;
      break;
    }
    input.frame = &f;
    rt.frame(f.realDelta);
    tally.afterFrame();
    // Made after the first frame, just as ReplayRecorder::afterFrame does, so both sides start
    // from the same point.
    if (!state) state = std::make_unique<ReplayState>(rt);
    // Samples only at frames that carry a check, which are the ones the recorder sampled. Both
    // runs thus take the same samples before the final hash.
    if (!f.check.empty() && state->sample() != f.check) {
      outcome.drift = fmt::format("the game's state differs from the recording at frame {}", i + 1);
      break;
    }
  }
  input.frame = nullptr;
  rt.notifyQuit();
  // Still unset when the replay has no frames or was stopped before the first one.
  if (!state) state = std::make_unique<ReplayState>(rt);
  // Matches the last sample the recorder takes in finish, before either side asks for the run's
  // hash.
  state->sample();
  outcome.hash = state->runHash();
  outcome.summary = tally.summary(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
  // The end is compared only after every frame has been played; a run cut short would differ
  // merely for being shorter. The hash goes first, and the summary is looked at only when the
  // hashes agree.
  if (outcome.drift.empty() && !outcome.stopped && replay.endHash) {
    if (outcome.hash != *replay.endHash) {
      outcome.drift = fmt::format("the end state's hash is {}, the recording's {}", outcome.hash,
                                  *replay.endHash);
    } else if (comparable(outcome.summary) != comparable(replay.endSummary)) {
      outcome.drift = "the summary differs from the recording's";
    }
  }
  return outcome;
}

// The summary goes to standard output and all remarks to standard error, so the JSON can be piped
// on as it is.
int runReplay(const std::string& file, bool asJson, const ReplayRun& run) {
  auto replay = readReplay(file);
  if (!replay) {
    std::fprintf(stderr, "gapshot replay: %s\n", replay.error().c_str());
    return 2;
  }
  auto played = playReplay(*replay, run);
  if (!played) {
    std::fprintf(stderr, "gapshot replay: %s: %s\n", file.c_str(), played.error().c_str());
    return 1;
  }
  const ReplayOutcome& outcome = *played;
  json summary = outcome.summary;
  summary["endHash"] = outcome.hash;
  if (asJson) {
    std::printf("%s\n", summary.dump().c_str());
  } else {
    printSummary(summary);
    std::printf("end hash: %s\n", outcome.hash.c_str());
  }
  for (const std::string& note : outcome.notes)
    std::fprintf(stderr, "gapshot replay: %s: %s\n", file.c_str(), note.c_str());
  // Comes before the remaining cases because drift alone decides code 3. A replay that was
  // stopped, or has no recorded end, returns 0 as long as nothing differed up to there.
  if (!outcome.drift.empty()) {
    std::fprintf(stderr, "gapshot replay: %s no longer plays as recorded: %s%s\n", file.c_str(),
                 outcome.drift.c_str(),
                 outcome.notes.empty()
                     ? " (same build and content: the game is not deterministic here)"
                     : " (the build or content changed since the recording)");
    return 3;
  }
  if (outcome.stopped) {
    std::fprintf(stderr, "gapshot replay: %s: stopped before the end\n", file.c_str());
  } else if (!replay->endHash) {
    std::fprintf(stderr,
                 "gapshot replay: %s: the recording has no end (its run stopped early); "
                 "its checkpoints matched\n",
                 file.c_str());
  } else if (!outcome.notes.empty()) {
    std::fprintf(stderr, "gapshot replay: %s: it still plays as recorded\n", file.c_str());
  }
  return 0;
}
