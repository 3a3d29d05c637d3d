// Reading the header of, and writing, RIFF WAVE files.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

struct WavInfo {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  bool floatSamples = false;
  uint64_t frames = 0;  // samples per channel
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

// Checks the RIFF structure and the format chunk of a PCM (8, 16, 24 or 32-bit) or 32-bit float
// file; a failure saying why for anything else.
Result<WavInfo> inspectWav(std::span<const uint8_t> bytes);
Result<WavInfo> inspectWavFile(const std::string& path);

// A 16-bit PCM file; samples of several channels interleave.
std::vector<uint8_t> encodeWav16(std::span<const int16_t> samples, int sampleRate,
                                 int channels = 1);
Result<void> writeWavFile(const std::string& path, std::span<const int16_t> samples, int sampleRate,
                          int channels = 1);

}  // namespace engine::audio
