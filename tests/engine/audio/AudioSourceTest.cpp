/*
 * Plays clips through AudioSource components in a headless runtime and reads the outcome from the
 * silent device's record of plays. The fixture writes two tones to a temporary folder and installs
 * the device with that folder as its sound folder. Tests then switch speakers on, call Play, and
 * let frame time run voices out. The last test checks the audio system without the fixture.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/AssetDatabase.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

class AudioSourceTest : public testing_support::Headless {
 protected:
  AudioSourceTest() {
    audio::testing::writeTone(folder, "knock.wav", 0.5f);
    audio::testing::writeTone(folder, "chime.wav", 0.25f);
    // Must run before anything asks for the audio system: the first system installed stays, and a
    // later install would be ignored.
    installAudio(rt(), std::make_unique<audio::SilentAudioDevice>(), folder.dir());
  }
  audio::SilentAudioDevice& device() {
    return dynamic_cast<audio::SilentAudioDevice&>(audioSystem(rt()).device());
  }
  AudioClip& clip(const std::string& file) {
    AudioClip& c = rt().assets().create<AudioClip>(file);
    c.file = file;
    return c;
  }
  AudioSource& source(AudioClip* c, bool playOnAwake) {
    auto& o = object("speaker");
    // The object stays inactive until the clip and flag are set, so that waking sees both. Added
    // to an active object, the source could wake with no clip.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.clip = c;
    s.playOnAwake = playOnAwake;
    o.setActive(true);
    return s;
  }
  const testing_support::TempContent folder;
};

TEST_F(AudioSourceTest, PlaysOnAwakeOnlyWhenAskedAndForTheClipsLength) {
  AudioSource& quiet = source(&clip("knock.wav"), false);
  step();
  EXPECT_TRUE(device().played().empty());
  AudioSource& loud = source(&clip("chime.wav"), true);
  step();
  ASSERT_EQ(device().played().size(), 1u);
  EXPECT_EQ(device().played()[0].clip, folder.dir() + "/chime.wav");
  EXPECT_TRUE(loud.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  // The chime lasts 0.25 s, so 0.3 s runs it out.
  advance(0.3f);
  EXPECT_FALSE(loud.isPlaying()) << "voices run on real frame time";
}

TEST_F(AudioSourceTest, PlayingAgainRestartsWithTheNewClipAndDisablingStops) {
  AudioSource& s = source(&clip("knock.wav"), false);
  s.Play();
  s.clip = &clip("chime.wav");
  s.Play();
  ASSERT_EQ(device().played().size(), 2u);
  EXPECT_EQ(device().played()[1].clip, folder.dir() + "/chime.wav");
  // The knock lasts 0.5 s and would still sound after 0.3 s, so silence here shows that the second
  // Play stopped it.
  advance(0.3f);
  EXPECT_FALSE(s.isPlaying()) << "the first voice was stopped, the second ran out";
  s.Play();
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, MutingSilencesWithoutStopping) {
  AudioSource& s = source(&clip("knock.wav"), false);
  s.setMute(true);
  s.Play();
  EXPECT_FLOAT_EQ(device().played()[0].volume, 0.f);
  s.setVolume(0.5f);
  s.setMute(false);
  advance(0.1f);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, ClipsWithoutAFilePlayNothingAndDoNotRetryTheDisk) {
  AudioClip& missing = clip("nowhere.wav");
  AudioSource& s = source(&missing, false);
  s.Play();
  s.Play();
  AudioSource& none = source(nullptr, true);
  none.Play();
  EXPECT_TRUE(device().played().empty());
  EXPECT_FALSE(s.isPlaying());
  // The file is now valid, so only the remembered failure can keep the next Play silent.
  audio::testing::writeTone(folder, "nowhere.wav", 0.1f);
  s.Play();
  EXPECT_TRUE(device().played().empty()) << "a clip that failed once stays silent for the run";
}

TEST(AudioSystemTest, TheFirstUseInstallsOneSilentSystem) {
  testing_support::TempContent content;
  Runtime rt({.contentDir = content.dir()});
  AudioSystem& first = audioSystem(rt);
  EXPECT_EQ(first.device().backendName(), "silent");
  EXPECT_EQ(first.soundsDir(), content.dir() + "/sounds");
  EXPECT_EQ(&installAudio(rt, std::make_unique<audio::SilentAudioDevice>()), &first)
      << "a second install keeps the first device";
}

}  // namespace
}  // namespace engine
