#pragma once

#include <cstdint>
#include <string>

// What the command line asked for.
struct Options {
  std::string contentDir;
  std::string soundsDir;  // the clips generated at build time
  std::string dataDir;    // empty: the platform's data folder
  float seconds = -1;     // how long a run lasts; negative: until the window closes (5 s headless)
  std::uint64_t seed = 1;
  bool tour = false;              // walk through menu, game, pause, resume and quit
  int arena = 0;                  // the arena the tour plays
  int width = 540, height = 960;  // the window, in screen points
  std::string screenshot;         // PNG of the last windowed frame
  bool autoplay = false;          // a scripted player plays the windowed game
  std::string screen;             // the menu page to open at start; empty: the start page
  float skill = 0.5f;             // the scripted player's, 0 to 1
};
