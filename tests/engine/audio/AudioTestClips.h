// Short WAV files written into a test's own temporary folder.
#pragma once

#include "engine/audio/WavFile.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::audio::testing {

// A 440 Hz sine of the given length at 44.1 kHz, mono; returns its path.
inline std::string writeTone(const testing_support::TempContent& folder, const std::string& name,
                             float seconds) {
  const int rate = 44100;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
  }
  const std::string path = folder.dir() + "/" + name;
  EXPECT_TRUE(writeWavFile(path, samples, rate));
  return path;
}

inline std::string writeBytes(const testing_support::TempContent& folder, const std::string& name,
                              const std::string& bytes) {
  folder.write(name, bytes);
  return folder.dir() + "/" + name;
}

}  // namespace engine::audio::testing
