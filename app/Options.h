#pragma once

#include <string>

// What the command line asked for.
struct Options {
  std::string contentDir;
  std::string dataDir;  // empty: the platform's data folder
  float seconds = 5;    // how long a headless run lasts
  std::uint64_t seed = 1;
  bool tour = false;  // walk through menu, game, pause, resume and quit
  int arena = 0;      // the arena the tour plays
};
