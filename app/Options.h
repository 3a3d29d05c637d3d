#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for.
struct Options {
  std::string contentDir;
  std::string soundsDir;  // the clips generated at build time
  std::string dataDir;    // empty: the platform's data folder
  float seconds = -1;     // how long a run lasts; negative: until the window closes (5 s headless)
  std::uint64_t seed = 1;
  bool tour = false;              // walk through menu, game, pause, resume and quit
  int arena = -1;                 // the arena the tour (0 when unset) or autoplay plays
  int width = 540, height = 960;  // the window, in screen points
  std::string screenshot;         // PNG of the last windowed frame
  bool autoplay = false;          // a scripted player plays the windowed game
  std::string screen;             // the menu page to open at start; empty: the start page
  bool readouts = false;          // the development read-outs (F2) shown from the start
  float skill = 0.5f;             // the scripted player's, 0 to 1
  std::string ads = "online";     // the ad network: online, offline or flaky
  std::string record;             // play: the replay file the run is recorded to
  // The local time the program starts at (it then runs on); the system's when unset.
  std::optional<std::chrono::system_clock::time_point> clock;
};
