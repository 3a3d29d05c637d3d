// Records a run as a replay: made before the start scene loads, it keeps the data folder's files
// and the run's settings, sets the local clock to follow the frames from now on, and after every
// frame keeps the frame's real duration, its input (every change the pointer, keys and typed
// text went through) and the screen when it changed; every kCheckEvery frames a sample of the
// game's state. finish() writes the file with the run's summary and hash.
#pragma once

#include "app/Options.h"
#include "app/ReplayFile.h"
#include "app/ReplayState.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

class ReplayRecorder {
 public:
  static constexpr int kCheckEvery = 120;

  struct Settings {
    std::filesystem::path file;
    Options options;  // seed, ads and content folder of the run
    float skill = 0;
    bool fullScreenAds = false;
  };
  ReplayRecorder(engine::Runtime& rt, Settings settings);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void afterFrame();
  // Writes the replay with the summary the run ended with (its wall time left out).
  engine::Result<void> finish(nlohmann::json summary);

 private:
  engine::Runtime& rt_;
  std::filesystem::path file_;
  ReplayFile replay_;
  engine::Screen screen_;
  std::unique_ptr<ReplayState> state_;  // from the first frame on, when the saves are loaded
  std::string startProblem_;            // why the start files could not all be kept
};

// Where `sim --record DIR` writes the run of `seed`.
std::filesystem::path simReplayFile(const std::filesystem::path& dir, std::uint64_t seed);

// The data folder's files a run starts from: the save files and preferences, not the services'
// store, crash reports, files moved aside or temporary files. Fails when one cannot be read.
engine::Result<std::vector<std::pair<std::string, std::string>>> startFiles(
    const std::filesystem::path& folder);
