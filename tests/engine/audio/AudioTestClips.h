// Short WAV files written into the test's temporary folder.
#pragma once

#include "engine/audio/WavFile.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::audio::testing {

// A sine tone of the given length at 44.1 kHz, mono.
inline std::string writeTone(const std::string& name, float seconds) {
  const int rate = 44100;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
  }
  const std::string path = ::testing::TempDir() + name;
  EXPECT_TRUE(writeWavFile(path, samples, rate));
  return path;
}

inline std::string writeBytes(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace engine::audio::testing
