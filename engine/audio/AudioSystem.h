// The run's one audio device, as a frame subsystem: it loads clip assets on first play and
// keeps the device's time on real frame time (sounds go on while the game's time scale is 0).
//
// Headless runs need nothing: the first audio source to play installs a silent device, whose
// record of plays tests read. A windowed program calls installAudio() with the platform's device
// before loading scenes.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <set>
#include <string>

namespace engine {

class AudioClip;

class AudioSystem : public Subsystem {
 public:
  // `soundsDir` is where clip files are looked up; empty: <content folder>/sounds.
  AudioSystem(Runtime& runtime, std::unique_ptr<audio::AudioDevice> device,
              std::string soundsDir = {});

  audio::AudioDevice& device() { return *device_; }
  const std::string& soundsDir() const { return soundsDir_; }

  // The clip's handle, loading its file on first use. A missing or broken file warns once and
  // gives an empty handle, so the clip stays silent.
  audio::ClipHandle load(AudioClip& clip);

  void beginFrame() override;

 private:
  Runtime& runtime_;
  std::unique_ptr<audio::AudioDevice> device_;
  std::string soundsDir_;
  std::set<InstanceId> failed_;  // clips whose file did not load
};

// Makes `device` the run's. Call once, before any sound plays; a second call replaces nothing
// and returns the first.
AudioSystem& installAudio(Runtime& runtime, std::unique_ptr<audio::AudioDevice> device,
                          std::string soundsDir = {});
// The run's audio system; a silent one is installed when there is none yet.
AudioSystem& audioSystem(Runtime& runtime);

}  // namespace engine
