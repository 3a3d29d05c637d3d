// Plays a replay again, headless or in a window at the recorded pace: the start files in a fresh
// data folder, the recorded seed, ads, screen and clock, then every frame's duration and input.
// The game's state is compared with the recording at every checkpoint and at the end, so a replay
// that no longer plays the same says where it parted.
#pragma once

#include "app/ReplayFile.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct ReplayRun {
  std::string contentDir;
  std::string soundsDir;
  bool window = false;  // shown at the recorded pace; Space pauses, Right and Left change speed
};

struct ReplayOutcome {
  nlohmann::json summary;  // as `gapshot sim` makes it
  std::string hash;        // the run's hash (ReplayState)
  // Empty while the replay plays as recorded; otherwise where it parted from the recording.
  std::string drift;
  std::vector<std::string> notes;  // what differs from the recording's program and content
  bool stopped = false;            // the window was closed before the end
};

// Fails when the content does not load or the start files cannot be laid out.
engine::Result<ReplayOutcome> playReplay(const ReplayFile& replay, const ReplayRun& run);

// `gapshot replay FILE`: prints the summary (one JSON object with `json`) and returns the exit
// code: 0 played as recorded, 1 could not play, 2 not a readable replay, 3 no longer plays as
// recorded.
int runReplay(const std::string& file, bool json, const ReplayRun& run);
