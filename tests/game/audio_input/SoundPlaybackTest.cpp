/*
 * Runs sound handlers, the shared sound switch and its toggle on a silent device that records each
 * play with its clip and volume. The fixture writes two short wav files into a temporary folder,
 * installs audio on that folder, and registers the clips by name with a sound manager held by a
 * GameManager. Handlers and toggles are built on inactive objects, so their fields are set before
 * activation. The tests then play by name or flip the switch and read the device's record.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/AssetDatabase.h"
#include "engine/ui/Toggle.h"
#include "game/audio_input/SoundHandler.h"
#include "game/audio_input/SoundToggle.h"
#include "game/core/GameManager.h"
#include "tests/support/Headless.h"

#include <deque>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tamsel::SoundHandler;
using Tamsel::SoundManager;

class Sound : public testing_support::Headless {
 protected:
  Sound() {
    // 4410 samples at 44100 Hz last 0.1 s on one channel.
    const std::vector<int16_t> samples(4410, 1000);
    for (const char* name : {"button", "coins"})
      EXPECT_TRUE(engine::audio::writeWavFile(folder.dir() + "/" + name + ".wav", samples, 44100));
    engine::installAudio(rt(), std::make_unique<engine::audio::SilentAudioDevice>(), folder.dir());

    manager = &rt().assets().create<SoundManager>("Sounds");
    for (const char* name : {"button", "coins"}) {
      auto& clip = rt().assets().create<engine::AudioClip>(name);
      // The file name is relative to the folder given to installAudio above.
      clip.file = std::string(name) + ".wav";
      manager->audios.push_back({name, &clip});
    }
    auto& gm = object("GameManager");
    // Inactive while it is put together, so that the component already holds its sound manager
    // when the object becomes active.
    gm.setActive(false);
    gm.addComponent<GameManager>().soundManager = manager;
    gm.setActive(true);
  }

  // Each call builds a new object, so one test can hold several handlers with different override
  // settings.
  SoundHandler& handler(bool overrideSwitch = false) {
    auto& o = object("speaker");
    o.setActive(false);
    auto& source = o.addComponent<engine::AudioSource>();
    auto& h = o.addComponent<SoundHandler>();
    h.audioSource = &source;
    h.overrideSoundManager = overrideSwitch;
    o.setActive(true);
    return h;
  }
  const std::deque<engine::audio::SilentAudioDevice::PlayRecord>& played() {
    // Casting to a reference throws if another device is installed. The result refers to the
    // device's own record, so later plays show up in it.
    return dynamic_cast<engine::audio::SilentAudioDevice&>(engine::audioSystem(rt()).device())
        .played();
  }
  const testing_support::TempContent folder;
  SoundManager* manager = nullptr;
};

TEST_F(Sound, TheSwitchMutesHandlersAndTheToggleButNotAnOverridingHandler) {
  SoundHandler& follows = handler();
  SoundHandler& ignores = handler(true);
  auto& toggleObject = object("toggle");
  toggleObject.setActive(false);
  auto& control = toggleObject.addComponent<engine::ui::Toggle>();
  toggleObject.addComponent<Tamsel::SoundToggle>().toggle = &control;
  toggleObject.setActive(true);
  EXPECT_TRUE(control.isOn);
  step();
  EXPECT_TRUE(played().empty()) << "sources do not play by themselves";

  // Both ways of playing are used here: an argument list whose first value is the name, as an
  // event delivers it, and the plain name.
  follows.PlayAudioByName(Objs{"button"});
  manager->SetSoundActive(false);
  EXPECT_FALSE(control.isOn);
  EXPECT_TRUE(follows.audioSource->mute);
  EXPECT_TRUE(follows.audioSource->isPlaying()) << "muting does not stop";
  follows.PlayAudioByName("coins");
  ignores.PlayAudioByName("coins");
  // A muted play is still recorded, only at volume 0. The three records are the first handler
  // before the switch, the same handler after it, and the overriding handler, which stays at 1.
  ASSERT_EQ(played().size(), 3u);
  EXPECT_FLOAT_EQ(played()[0].volume, 1.f);
  EXPECT_FLOAT_EQ(played()[1].volume, 0.f);
  EXPECT_FLOAT_EQ(played()[2].volume, 1.f);

  // This handler missed the change of the switch, so it has to take up the current state when it
  // starts.
  SoundHandler& late = handler();
  EXPECT_TRUE(late.audioSource->mute) << "created while sound is off";
  manager->SetSoundActive(true);
  EXPECT_TRUE(control.isOn);
  EXPECT_FALSE(late.audioSource->mute);
}

TEST_F(Sound, PlayingByNameRestartsWithTheNewClipAndUnknownNamesAreSilent) {
  SoundHandler& h = handler();
  h.PlayAudioByName("button");
  h.PlayAudioByName("coins");
  ASSERT_EQ(played().size(), 2u);
  // Only the file name is compared, because the temporary folder's path differs between runs.
  EXPECT_EQ(fs::path(played()[1].clip).filename(), "coins.wav");
  EXPECT_TRUE(h.audioSource->isPlaying());
  h.StopAudioByName("coins");
  EXPECT_FALSE(h.audioSource->isPlaying());
  // Neither an unregistered name nor a list that starts with a number instead of a name may reach
  // the device, so the count stays at 2.
  h.PlayAudioByName("fanfare");
  h.PlayAudioByName(Objs{std::int32_t{4}});
  EXPECT_EQ(played().size(), 2u);
}

}  // namespace
