// Sound output: clips loaded from WAV files, played on voices.
//
// Two back ends share this interface: SDL2_mixer for real sound (the platform library's
// openAudioDevice), and a silent device that plays nothing but keeps time and records what was
// asked of it (headless runs, tests).
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::audio {

// Index and generation; all zero is empty, a handle to an unloaded clip is stale and ignored.
struct ClipHandle {
  uint32_t index = 0, generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ClipHandle, ClipHandle) = default;
};

// One playing instance of a clip. A handle outlives its voice harmlessly: once the voice ended
// or was reused for another play, calls through the old handle do nothing.
struct VoiceHandle {
  uint32_t voice = 0, serial = 0;
  explicit operator bool() const { return serial != 0; }
  friend bool operator==(VoiceHandle, VoiceHandle) = default;
};

struct PlayOptions {
  float volume = 1.f;  // 0..1
  bool loop = false;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual std::string_view backendName() const = 0;  // "sdl_mixer" or "silent"

  // A failure saying why for a missing or malformed file.
  virtual Result<ClipHandle> loadClip(const std::string& path) = 0;
  // Stops the clip's voices first.
  virtual void unloadClip(ClipHandle clip) = 0;
  virtual float clipLength(ClipHandle clip) const = 0;  // seconds; 0 for an empty handle

  // Empty handle if the clip is empty or every voice is busy.
  virtual VoiceHandle play(ClipHandle clip, const PlayOptions& options = {}) = 0;
  virtual void stop(VoiceHandle voice) = 0;
  virtual void stopAll() = 0;
  virtual bool isPlaying(VoiceHandle voice) const = 0;
  virtual void setVolume(VoiceHandle voice, float volume) = 0;

  // Silences everything (voices keep playing, inaudibly) until unmuted.
  virtual void setMuted(bool muted) = 0;
  virtual bool muted() const = 0;
  // Holds every voice in place, for the application's pause.
  virtual void setPaused(bool paused) = 0;
  virtual bool paused() const = 0;

  // Once per frame with the real time passed; the silent device ends voices whose clip ran out.
  virtual void update(float seconds) = 0;
};

}  // namespace engine::audio
