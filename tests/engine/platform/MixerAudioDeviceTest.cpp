// The SDL2_mixer back end through SDL's dummy audio driver, which mixes in real time and plays
// to nowhere; and the fall-back to silence when no driver works.
#include "engine/platform/MixerAudioDevice.h"
#include "tests/engine/audio/AudioTestClips.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace engine::audio {
namespace {

// Selects an SDL audio driver through the environment and puts the old setting back on
// destruction. Tests declare it before their device, so the device is destroyed first.
class DriverScope {
 public:
  explicit DriverScope(const char* driver) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (old) saved_ = old;
    // Kept apart from the text so that a variable set to nothing is restored as such and not
    // removed.
    hadOld_ = old != nullptr;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverScope() {
    if (hadOld_) {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::string saved_;
  bool hadOld_ = false;
};

TEST(MixerAudioDeviceTest, PlaysStopsAndFinishesClipsOnTheDummyDriver) {
  DriverScope driver("dummy");
  const testing_support::TempContent folder;
  std::unique_ptr<AudioDevice> device = openAudioDevice();
  ASSERT_TRUE(device);
  if (device->backendName() != "sdl_mixer") GTEST_SKIP() << "SDL's dummy audio did not start";

  auto loadedBlip = device->loadClip(testing::writeTone(folder, "blip.wav", 0.05f));
  auto loadedHum = device->loadClip(testing::writeTone(folder, "hum.wav", 0.5f));
  // Checks twice: that the load succeeded, and that the handle it gave is not null.
  ASSERT_TRUE(loadedBlip && *loadedBlip);
  ASSERT_TRUE(loadedHum && *loadedHum);
  const ClipHandle blip = *loadedBlip;
  const ClipHandle hum = *loadedHum;
  EXPECT_NEAR(device->clipLength(hum), 0.5f, 0.01f);

  // Looped, so the voice cannot run out by itself while muting and stopping are checked.
  const VoiceHandle looping = device->play(hum, {.volume = 0.3f, .loop = true});
  EXPECT_TRUE(device->isPlaying(looping));
  device->setMuted(true);
  EXPECT_TRUE(device->isPlaying(looping)) << "muting silences without stopping";
  device->setMuted(false);
  device->stop(looping);
  EXPECT_FALSE(device->isPlaying(looping));

  const VoiceHandle once = device->play(blip);
  ASSERT_TRUE(device->isPlaying(once));
  // The dummy driver consumes samples at the real rate; give the 50 ms clip ample time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls so the test ends soon after the clip does; the deadline keeps a stuck voice from hanging
  // it.
  while (device->isPlaying(once) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(device->isPlaying(once));

  // A looping voice would not end alone, so its silence afterwards shows that unloading the clip
  // stopped it. Playing the unloaded handle then gives a null voice.
  const VoiceHandle again = device->play(hum, {.loop = true});
  device->unloadClip(hum);
  EXPECT_FALSE(device->isPlaying(again));
  EXPECT_FALSE(device->play(hum));

  auto junk = device->loadClip(testing::writeBytes(folder, "junk.wav", "not a wav"));
  EXPECT_FALSE(junk);
  EXPECT_NE(junk.error().find("junk.wav"), std::string::npos);
}

TEST(MixerAudioDeviceTest, OnlyOneMixerAtATimeTheRestAreSilent) {
  DriverScope driver("dummy");
  std::unique_ptr<AudioDevice> first = openAudioDevice();
  if (first->backendName() != "sdl_mixer") GTEST_SKIP() << "SDL's dummy audio did not start";
  // The first device is still alive here, so the second open gets the silent back end instead of
  // failing.
  EXPECT_EQ(openAudioDevice()->backendName(), "silent");
}

TEST(MixerAudioDeviceTest, FallsBackToSilenceWhenAudioDoesNotStart) {
  DriverScope driver("no_such_driver");
  std::unique_ptr<AudioDevice> device = openAudioDevice();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->backendName(), "silent");
  // Silence can also be asked for outright, and reports the same back end name as the fall-back.
  EXPECT_EQ(openAudioDevice({.silent = true})->backendName(), "silent");
}

}  // namespace
}  // namespace engine::audio
