// Plays the sound manager's clips by name on its own audio source when a linked event fires
// ("PlayAudioByName"), muted while the global sound switch is off unless told to ignore it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/audio_input/SoundManager.h"
#include "game/core/RegisterEvent.h"

#include <string>

namespace Tamsel {

class SoundHandler : public engine::Component {
 public:
  bool overrideSoundManager = false;  // ignore the global switch
  Events::RegisterEvent DoPlayAudioByName;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<SoundManager> soundManager;  // the game manager's

  // objs[0]: the clip name.
  void PlayAudioByName(const Objs& objs);
  // Sets the source's clip to the named one and plays it from its start.
  void PlayAudioByName(const std::string& name);
  // Takes the game manager's sound manager again first.
  void InitPlayAudioByName(const std::string& name);
  void StopAudioByName(const std::string& name);
  void PlayDefault();
  void StopDefault();

  void SoundOn(const Objs&);
  void SoundOff(const Objs&);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void fetchSoundManager();
  void follow(bool join);
  void setMuted(bool muted);
  // Whether the handlers are joined, and to which manager (it may be replaced meanwhile).
  engine::Ref<SoundManager> followed_;
  bool linked_ = false;
};

}  // namespace Tamsel
