// `gapshot sim`: full matches played headless by the scripted player through the pointer, from
// start-up through the menu's start-game request to the match end and back to the menu.
#pragma once

#include "app/Options.h"

#include <nlohmann/json.hpp>
#include <string>

struct SimSettings {
  int matches = 1;
  bool json = false;            // the summary as one JSON object on stdout
  bool progress = true;         // a line per match on stderr
  bool crashReporting = false;  // the program's runs install the crash handler; tests' do not
  std::string recordDir;        // when set, the run is recorded there as a replay (simReplayFile)
};

// Plays the matches and returns the summary; on a failure (content that does not load, a match
// that never starts) `error` is set and the summary holds what was played before it.
nlohmann::json simulate(const Options& options, const SimSettings& sim, std::string& error);

int runSim(const Options& options, const SimSettings& sim);
