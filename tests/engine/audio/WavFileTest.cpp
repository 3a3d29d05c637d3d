/*
 * Checks WAV encoding and inspection, first in memory and then through files. Encoded samples are
 * inspected again to compare format and length, and damaged copies of one good file must each give
 * their own reason. The byte offsets used rely on the encoder's fixed layout: a 44-byte header
 * followed by 16-bit samples.
 */
#include "engine/audio/WavFile.h"
#include "tests/engine/audio/AudioTestClips.h"

#include <cstring>
#include <gtest/gtest.h>

namespace engine::audio {
namespace {

TEST(WavFileTest, EncodedFilesReadBackWithTheirFormatAndLength) {
  struct Case {
    int rate, channels;
    size_t samples;
  };
  // Samples count all channels together: the stereo case has 4410 samples, which make 2205 frames
  // or 0.1 s, in a file of 44 + 8820 = 8864 bytes. The last case is the smallest file with sound,
  // a single frame.
  for (const Case& c : {Case{44100, 1, 44100}, Case{22050, 2, 2205 * 2}, Case{8000, 1, 1}}) {
    const std::vector<int16_t> samples(c.samples, 1234);
    const std::vector<uint8_t> bytes = encodeWav16(samples, c.rate, c.channels);
    EXPECT_EQ(bytes.size(), 44 + c.samples * 2);
    const Result<WavInfo> info = inspectWav(bytes);
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_EQ(info->frames, c.samples / c.channels);
    EXPECT_NEAR(info->seconds(), static_cast<double>(c.samples) / c.channels / c.rate, 1e-9);
  }
}

TEST(WavFileTest, MalformedFilesAreRefusedWithAReason) {
  const std::vector<uint8_t> good = encodeWav16(std::vector<int16_t>(100, 0), 44100);
  // Overwrites bytes in a fresh copy without changing its size, so each case differs from the good
  // file in one field and the reason can only come from that field.
  auto patched = [&](size_t at, std::initializer_list<uint8_t> with) {
    std::vector<uint8_t> b = good;
    std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // The cut copies end at chunk borders: 12 bytes hold just the RIFF header, and 36 also hold the
  // whole format chunk. A block size of 3 is wrong because one 16-bit mono frame takes 2 bytes.
  const Case cases[] = {
      {"empty", {}, "not a RIFF WAVE file"},
      {"other RIFF type", patched(8, {'A', 'V', 'I', ' '}), "not a RIFF WAVE file"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "no format chunk"},
      {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
      {"compressed", patched(20, {2, 0}), "compressed WAV data is not supported"},
      {"no channels", patched(22, {0, 0}), "bad channel count"},
      {"12-bit samples", patched(34, {12, 0}), "unsupported sample size"},
      {"block size off", patched(32, {3, 0}), "inconsistent block size"},
      {"empty data", patched(40, {0, 0, 0, 0}), "no samples"},
      {"format chunk cut short", patched(16, {8, 0, 0, 0}), "format chunk too short"},
  };
  for (const Case& c : cases) {
    const Result<WavInfo> info = inspectWav(c.bytes);
    EXPECT_FALSE(info) << c.name;
    EXPECT_EQ(info.error(), c.reason) << c.name;
  }
}

TEST(WavFileTest, OversizedDataChunkCountsOnlyWhatIsThere) {
  std::vector<uint8_t> b = encodeWav16(std::vector<int16_t>(100, 0), 44100);
  const uint8_t open[4] = {0xFF, 0xFF, 0xFF, 0xFF};  // as streaming writers leave it
  // The data size sits at byte 40. It now claims about 4 GB, but 200 bytes follow, so the count
  // must be 200 / 2 = 100 frames.
  std::memcpy(&b[40], open, 4);
  const Result<WavInfo> info = inspectWav(b);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->frames, 100u);
}

TEST(WavFileTest, FilesAreReadAndWrittenByPath) {
  const testing_support::TempContent folder;
  const std::string path = testing::writeTone(folder, "tone.wav", 0.25f);
  const Result<WavInfo> info = inspectWavFile(path);
  ASSERT_TRUE(info) << info.error();
  EXPECT_NEAR(info->seconds(), 0.25, 1e-4);

  const Result<WavInfo> missing = inspectWavFile("/nonexistent/clip.wav");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/clip.wav"), std::string::npos);
  // The folder does not exist, so the file cannot be opened for writing, and the failure must come
  // back as a result with a reason.
  const Result<void> written =
      writeWavFile("/nonexistent/folder/clip.wav", std::vector<int16_t>(4), 44100, 1);
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.error().empty());
}

}  // namespace
}  // namespace engine::audio
