/*
 * Records a running game into a ReplayFile held in memory and writes it out at the end.
 * Construction captures the starting point, so it belongs before the first frame, while the
 * screen, clock and data folder are still as the run found them. After that afterFrame is to be
 * called once after every frame, and finish once at the end, since it takes a last sample of the
 * state and stores the final hash. Nothing reaches the disk before finish.
 */
#include "app/ReplayRecorder.h"

#include "engine/core/Runtime.h"
#include "engine/services/ServiceStore.h"
#include "engine/storage/DataFolder.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What a player's folder holds at most in files a match reads; more is not a save folder.
constexpr std::uintmax_t kLargestStart = 64u << 20;

bool sameScreen(const engine::Screen& a, const engine::Screen& b) {
  return a.width == b.width && a.height == b.height && a.dpi == b.dpi && a.memoryMB == b.memoryMB;
}

}  // namespace

// Returns the names and bytes of the folder's own files, without going into subfolders. They are
// sorted by name because a directory lists them in no fixed order. A missing folder gives an empty
// list, not a failure.
engine::Result<std::vector<std::pair<std::string, std::string>>> startFiles(
    const fs::path& folder) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  Files files;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return files;
  std::uintmax_t total = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || name.starts_with('.') ||
        name.find(".bad-") != std::string::npos ||
        name.starts_with(engine::services::ServiceStore::kFileName))
      continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened leaves the stream failed without having reached the end, and
    // is reported here.
    if (!in && !in.eof())
      return engine::Result<Files>::failure(fmt::format("cannot read {}", it->path().string()));
    total += bytes.str().size();
    // The limit is on the sum of all files taken, and exactly 64 MiB still passes.
    if (total > kLargestStart)
      return engine::Result<Files>::failure(
          fmt::format("the data folder {} holds more than {} MiB of saves", folder.string(),
                      kLargestStart >> 20));
    files.emplace_back(name, bytes.str());
  }
  // The loop ends on an error just as it does after the last entry; ec tells the two apart.
  if (ec)
    return engine::Result<Files>::failure(
        fmt::format("cannot list {}: {}", folder.string(), ec.message()));
  std::sort(files.begin(), files.end());
  return files;
}

// Seed 7 in the folder runs gives runs/sim-7.replay, so a later run with the same seed replaces
// the earlier recording.
fs::path simReplayFile(const fs::path& dir, std::uint64_t seed) {
  return dir / fmt::format("sim-{}.replay", seed);
}

ReplayRecorder::ReplayRecorder(engine::Runtime& rt, Settings settings)
    : rt_(rt), file_(std::move(settings.file)), screen_(rt.screen()) {
  replay_.build = buildIdentity();
  replay_.content = contentIdentity(settings.options.contentDir);
  replay_.seed = settings.options.seed;
  replay_.skill = settings.skill;
  replay_.ads = settings.options.ads;
  replay_.fullScreenAds = settings.fullScreenAds;
  replay_.fixedDeltaTime = rt.time().fixedDeltaTime;
  replay_.screen = screen_;
  const engine::Clock::TimePoint start = rt.clock().now();
  replay_.clock =
      std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
  // From here on the clock advances with the frames, starting at the very instant stored in the
  // header.
  rt.clock().followFrames(start);
  auto files = startFiles(engine::storage::dataFolder().root());
  if (files) {
    replay_.files = std::move(*files);
  } else {
    // A constructor cannot return a failure, so the problem is kept and finish reports it instead
    // of writing a replay.
    startProblem_ = files.error();
  }
}

ReplayRecorder::~ReplayRecorder() = default;

void ReplayRecorder::afterFrame() {
  if (!state_) state_ = std::make_unique<ReplayState>(rt_);
  ReplayFrame& f = replay_.frames.emplace_back();
  f.realDelta = rt_.time().unscaledDeltaTime;
  f.events = rt_.input().events();
  // Updates the remembered screen along with the frame, so a change is recorded once and not on
  // every frame after it.
  if (!sameScreen(rt_.screen(), screen_)) f.screen = screen_ = rt_.screen();
  // The new frame is already counted, so the first check falls on frame kCheckEvery itself and not
  // on frame 1.
  if (replay_.frames.size() % kCheckEvery == 0) f.check = state_->sample();
}

engine::Result<void> ReplayRecorder::finish(nlohmann::json summary) {
  if (!startProblem_.empty())
    return engine::Result<void>::failure(
        fmt::format("no replay written to {}: {}", file_.string(), startProblem_));
  if (!state_) state_ = std::make_unique<ReplayState>(rt_);
  state_->sample();
  replay_.endHash = state_->runHash();
  summary.erase("wallSeconds");
  replay_.endSummary = std::move(summary);
  return writeReplay(replay_, file_);
}
