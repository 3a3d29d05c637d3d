/*
 * Drives the silent device directly, without a runtime: time moves only when a test calls update,
 * so voice ends are exact. The fixture loads one 0.2 s clip into a device with four voices. Tests
 * play it, keep the returned handles, and check both the live voices and the record of plays.
 */
#include "engine/audio/SilentAudioDevice.h"
#include "tests/engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>

namespace engine::audio {
namespace {

class SilentAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    knockPath = testing::writeTone(folder, "knock.wav", 0.2f);
    auto loaded = device.loadClip(knockPath);
    // A fatal failure in SetUp skips the test body, so no test runs with an unset clip handle.
    ASSERT_TRUE(loaded) << loaded.error();
    knock = *loaded;
  }
  const testing_support::TempContent folder;
  SilentAudioDevice device{4};
  std::string knockPath;
  ClipHandle knock;
};

TEST_F(SilentAudioDeviceTest, VoicesPlayForTheLengthOfTheirClip) {
  EXPECT_NEAR(device.clipLength(knock), 0.2f, 1e-4f);
  const VoiceHandle once = device.play(knock, {.volume = 0.5f});
  const VoiceHandle looping = device.play(knock, {.loop = true});
  // 0.15 s is inside the 0.2 s clip; the next 0.1 s brings the total to 0.25 s, past its end. Only
  // the looping voice carries on.
  device.update(0.15f);
  EXPECT_TRUE(device.isPlaying(once));
  device.update(0.1f);
  EXPECT_FALSE(device.isPlaying(once));
  EXPECT_TRUE(device.isPlaying(looping));

  device.setPaused(true);
  const VoiceHandle held = device.play(knock);
  device.update(1.f);
  EXPECT_TRUE(device.isPlaying(held)) << "paused time does not run";
  device.setPaused(false);
  device.update(1.f);
  EXPECT_FALSE(device.isPlaying(held));

  ASSERT_EQ(device.played().size(), 3u);
  EXPECT_EQ(device.played()[0].clip, knockPath);
  EXPECT_FLOAT_EQ(device.played()[0].volume, 0.5f);
  EXPECT_TRUE(device.played()[1].loop);
}

TEST_F(SilentAudioDeviceTest, StoppedOrReusedVoicesIgnoreTheirOldHandles) {
  const VoiceHandle a = device.play(knock);
  device.stop(a);
  EXPECT_FALSE(device.isPlaying(a));
  const VoiceHandle b = device.play(knock);  // takes the same voice again
  EXPECT_EQ(a.voice, b.voice);
  // The old handle names the same voice as b, yet stop and setVolume through it must leave b
  // playing at full volume.
  device.stop(a);
  device.setVolume(a, 0.1f);
  EXPECT_TRUE(device.isPlaying(b));
  EXPECT_FLOAT_EQ(device.volume(b), 1.f);
  device.stopAll();
  EXPECT_FALSE(device.isPlaying(b));
}

TEST_F(SilentAudioDeviceTest, BusyVoicesEmptyClipsAndUnloadedClipsPlayNothing) {
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(device.play(knock));
  EXPECT_FALSE(device.play(knock)) << "all four voices busy";
  device.stopAll();

  EXPECT_FALSE(device.play(ClipHandle{}));
  const VoiceHandle playing = device.play(knock, {.loop = true});
  device.unloadClip(knock);
  EXPECT_FALSE(device.isPlaying(playing)) << "unloading stops the clip's voices";
  EXPECT_FALSE(device.play(knock));
  EXPECT_EQ(device.clipLength(knock), 0.f);
  // Four plays filled the voices and the looping one made five; the three refused plays left no
  // entry.
  EXPECT_EQ(device.played().size(), 5u);
}

TEST_F(SilentAudioDeviceTest, MutingIsRecordedWithEachPlay) {
  device.setMuted(true);
  EXPECT_TRUE(device.muted());
  const VoiceHandle v = device.play(knock);
  EXPECT_TRUE(device.isPlaying(v)) << "muted voices still run";
  device.setMuted(false);
  device.play(knock);
  ASSERT_EQ(device.played().size(), 2u);
  EXPECT_TRUE(device.played()[0].muted);
  EXPECT_FALSE(device.played()[1].muted);
}

TEST_F(SilentAudioDeviceTest, TheRecordKeepsOnlyTheLatestPlays) {
  const std::size_t plays = SilentAudioDevice::kPlayRecordLimit + 10;
  for (std::size_t i = 0; i < plays; ++i) {
    // With four voices, the fifth play would be refused and go unrecorded unless the earlier ones
    // were stopped.
    device.stopAll();
    device.play(knock, {.volume = static_cast<float>(i) / plays});  // tells the plays apart
  }
  ASSERT_EQ(device.played().size(), SilentAudioDevice::kPlayRecordLimit);
  // Ten plays past the limit push out numbers 0 to 9, so the oldest one kept is number 10.
  EXPECT_EQ(device.played().front().volume, 10.f / plays);
  EXPECT_EQ(device.played().back().volume, static_cast<float>(plays - 1) / plays);
}

TEST_F(SilentAudioDeviceTest, BadFilesFailWithAReasonNamingTheFile) {
  auto missing = device.loadClip("/nonexistent/knock.wav");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/knock.wav"), std::string::npos);
  const std::string junk =
      testing::writeBytes(folder, "junk.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
  auto malformed = device.loadClip(junk);
  EXPECT_FALSE(malformed);
  EXPECT_NE(malformed.error().find("junk.wav"), std::string::npos);
}

}  // namespace
}  // namespace engine::audio
