/*
 * Imitates a mixer with a fixed set of voices and no output. loadClip() takes the length from the
 * file's header, play() gives a free voice that much time, and update() counts it down until the
 * voice is free again. A voice's serial both marks it as busy and ties it to the handle that
 * play() returned, so each method taking a handle checks it through find().
 */
#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/WavFile.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::audio {

// At least one voice exists even when the settings ask for zero or fewer.
SilentAudioDevice::SilentAudioDevice(int voices)
    : voices_(static_cast<size_t>(std::max(voices, 1))) {}

Result<ClipHandle> SilentAudioDevice::loadClip(const std::string& path) {
  const Result<WavInfo> info = inspectWavFile(path);
  if (!info) {
    spdlog::error("audio: {}", info.error());
    return Result<ClipHandle>::failure(info.error());
  }
  const auto id = clips_.insert({path, static_cast<float>(info->seconds())});
  return ClipHandle{id.index, id.generation};
}

void SilentAudioDevice::unloadClip(ClipHandle clip) {
  for (Voice& v : voices_) {
    // The comparison covers index and generation, so voices playing a different clip that shares
    // the slot index are left alone.
    if (v.serial && v.clip == clip) v.serial = 0;
  }
  Clip gone;
  clips_.erase(clip.index, clip.generation, gone);
}

float SilentAudioDevice::clipLength(ClipHandle clip) const {
  const Clip* c = clips_.get(clip.index, clip.generation);
  return c ? c->seconds : 0.f;
}

VoiceHandle SilentAudioDevice::play(ClipHandle clip, const PlayOptions& options) {
  const Clip* c = clips_.get(clip.index, clip.generation);
  // A stale or empty handle plays nothing and leaves no play record.
  if (!c) return {};
  auto free =
      std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.serial; });
  if (free == voices_.end()) {
    spdlog::warn("audio: all {} voices busy; {} not played", voices_.size(), c->path);
    return {};
  }
  const float volume = std::clamp(options.volume, 0.f, 1.f);
  *free = {nextSerial_++, clip, c->seconds, volume, options.loop};
  // Serial 0 means a free voice, so the counter skips it when it wraps around.
  if (nextSerial_ == 0) nextSerial_ = 1;
  if (played_.size() == kPlayRecordLimit) played_.pop_front();
  played_.push_back({c->path, volume, options.loop, muted_});
  // The serial is read from the voice because nextSerial_ has already moved on.
  return {static_cast<uint32_t>(free - voices_.begin()), free->serial};
}

const SilentAudioDevice::Voice* SilentAudioDevice::find(VoiceHandle h) const {
  if (!h || h.voice >= voices_.size()) return nullptr;
  const Voice& v = voices_[h.voice];
  // A voice reused since then carries another serial, so the old handle finds nothing.
  return v.serial == h.serial ? &v : nullptr;
}

void SilentAudioDevice::stop(VoiceHandle voice) {
  if (find(voice)) voices_[voice.voice].serial = 0;
}

void SilentAudioDevice::stopAll() {
  for (Voice& v : voices_)
    v.serial = 0;
}

bool SilentAudioDevice::isPlaying(VoiceHandle voice) const {
  return find(voice) != nullptr;
}

void SilentAudioDevice::setVolume(VoiceHandle voice, float volume) {
  if (find(voice)) voices_[voice.voice].volume = std::clamp(volume, 0.f, 1.f);
}

float SilentAudioDevice::volume(VoiceHandle voice) const {
  const Voice* v = find(voice);
  return v ? v->volume : 0.f;
}

void SilentAudioDevice::update(float seconds) {
  if (paused_ || seconds <= 0) return;
  for (Voice& v : voices_) {
    // Looping voices never run down; they end through stop(), stopAll() or unloading their clip.
    if (!v.serial || v.loop) continue;
    // A 0.5 s clip updated in steps of 0.2 s goes to 0.3, then 0.1, then below 0, and ends on the
    // third update.
    v.remaining -= seconds;
    if (v.remaining <= 0) v.serial = 0;
  }
}

}  // namespace engine::audio
