// A component that plays one clip at a time through the run's audio device (AudioSystem).
//
// Muting silences the source without stopping it: the voice plays on at volume 0, so unmuting
// mid-clip is heard from where the clip has got to. A clip whose file is missing plays nothing.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // plays `clip` when first enabled

  // Plays `clip` from its start, stopping what this source played before.
  void Play();
  void Stop();
  bool isPlaying() const;
  void setMute(bool muted);
  void setVolume(float v);

  void onStart() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);

 private:
  void applyVolume();
  audio::VoiceHandle voice_;
};

}  // namespace engine
