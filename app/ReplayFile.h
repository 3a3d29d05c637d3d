// A recorded run: what it started from, every frame's real duration and input, checkpoints of
// the game's state, and how it ended. Stored as JSON lines: the header, one line per start file,
// the frames (a run of quiet frames of equal duration shares a line), then the end line.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct ReplayFrame {
  float realDelta = 0;
  std::vector<engine::InputEvent> events;  // written in this order after the frame began
  std::optional<engine::Screen> screen;    // the device's screen, when it changed this frame
  std::string check;                       // the state hash after the frame, at checkpoints
};

struct ReplayFile {
  static constexpr int kVersion = 1;

  std::string build;    // buildIdentity() of the recording program
  std::string content;  // contentIdentity() of the content it played
  std::uint64_t seed = 1;
  float skill = 0;  // the scripted player's, for the summary
  std::string ads = "online";
  bool fullScreenAds = false;  // ads waited for their close button (a windowed run)
  std::int64_t clock = 0;      // the local clock at the start, nanoseconds since 1970
  float fixedDeltaTime = 1.f / 60.f;
  engine::Screen screen;
  // The data folder's files the run read, by name.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<ReplayFrame> frames;
  // How the recorded run ended; absent when the recording stopped early.
  std::optional<std::string> endHash;
  nlohmann::json endSummary;
};

// The program that plays replays: the game's compiler and build type.
std::string buildIdentity();
// A hash of every file under the content folder, names and bytes.
std::string contentIdentity(const std::filesystem::path& contentDir);

engine::Result<void> writeReplay(const ReplayFile& replay, const std::filesystem::path& file);
// Fails with the file's name, the line and what is wrong there.
engine::Result<ReplayFile> readReplay(const std::filesystem::path& file);
