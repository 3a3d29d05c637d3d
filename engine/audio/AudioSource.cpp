/*
 * Plays a clip through the run's audio system and keeps the voice handle it gets back, which later
 * stop, mute and volume calls act through. Play() may bring an audio system into being; the other
 * methods look for an installed one and leave the device alone without it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>

namespace engine {
namespace {
// The installed system, without installing one: stopping needs no device.
AudioSystem* installed() {
  // The existence check comes first, so a source stopped while there is no runtime never reaches
  // runtime().
  return Runtime::exists() ? runtime().subsystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::Play() {
  // Stopping comes before the clip check, so Play() with no clip still ends the earlier sound.
  Stop();
  AudioClip* c = clip.get();
  if (!c) return;
  AudioSystem& audio = audioSystem(runtime());
  const audio::ClipHandle handle = audio.load(*c);
  if (!handle) return;
  // A muted source still takes a voice, at volume 0, which a later unmute can raise.
  voice_ = audio.device().play(handle,
                               {.volume = mute ? 0.f : std::clamp(volume, 0.f, 1.f), .loop = loop});
}

void AudioSource::Stop() {
  if (AudioSystem* audio = installed(); audio && voice_) audio->device().stop(voice_);
  voice_ = {};
}

bool AudioSource::isPlaying() const {
  AudioSystem* audio = installed();
  return audio && voice_ && audio->device().isPlaying(voice_);
}

void AudioSource::setMute(bool muted) {
  mute = muted;
  applyVolume();
}

void AudioSource::setVolume(float v) {
  // Kept as given and clamped when applied: 1.5 stays in the field but plays as 1.
  volume = v;
  applyVolume();
}

void AudioSource::applyVolume() {
  if (AudioSystem* audio = installed(); audio && voice_)
    audio->device().setVolume(voice_, mute ? 0.f : std::clamp(volume, 0.f, 1.f));
}

void AudioSource::onStart() {
  if (playOnAwake) Play();
}

void AudioSource::onDisable() {
  Stop();
}

void AudioSource::reflect(TypeRegistry& r) {
  r.type<AudioSource, Component>("engine.AudioSource")
      .field<&AudioSource::clip>("clip")
      .field<&AudioSource::volume>("volume")
      .field<&AudioSource::loop>("loop")
      .field<&AudioSource::mute>("mute")
      .field<&AudioSource::playOnAwake>("playOnAwake")
      .operation<&AudioSource::Play>("Play")
      .operation<&AudioSource::Stop>("Stop")
      .operation<&AudioSource::setMute>("SetMute");
}

}  // namespace engine
