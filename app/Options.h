#pragma once

#include <string>

// What the command line asked for.
struct Options {
  std::string contentDir;
  std::string dataDir;  // empty: the platform's data folder
  float seconds = 5;    // how long a headless run lasts
  std::uint64_t seed = 1;
};
