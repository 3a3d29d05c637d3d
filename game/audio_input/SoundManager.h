/*
 * Declares the clip table and the sound switch with its on and off events. audios is the list as
 * authored, and audioClip is the lookup that Init derives from it.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/DataAsset.h"
#include "game/core/EventAction.h"

#include <map>
#include <string>
#include <vector>

namespace Tamsel {

struct SoundClip {
  std::string name;
  engine::Ref<engine::AudioClip> clip;
  static void reflect(engine::TypeRegistry& r);
};

// The saved state of the sound switch.
struct SoundData {
  bool soundActive = false;
  static void reflect(engine::TypeRegistry& r);
};

// The table of named clips and the global sound switch, saved as "soundInfo".
class SoundManager : public engine::DataAsset {
 public:
  std::vector<SoundClip> audios;
  // Set together with soundData.soundActive in apply; soundData is the part written to the file.
  bool _soundActive = false;
  Tamsel::Events::EventAction OnSoundOn;
  Tamsel::Events::EventAction OnSoundOff;
  // Rebuilt from scratch by Init, so later edits to audios have no effect on lookups until it runs
  // again.
  std::map<std::string, engine::Ref<engine::AudioClip>> audioClip;
  static constexpr const char* _soundFile = "soundInfo";
  SoundData soundData;

  void Init();
  bool SoundActive() const { return _soundActive; }
  void SetSoundActive(bool active) { SetSoundActive(Objs{active}); }
  void SetSoundActive(const Objs& args);
  void SetSoundActiveWithoutSave(const Objs& args);
  engine::AudioClip* GetAudioClipByName(const std::string& name) const;

  static void reflect(engine::TypeRegistry& r);

 private:
  void apply(const Objs& args, bool save);
};

}  // namespace Tamsel
