// The SDL2_mixer back end, opened through openAudioDevice(). Opening the real device never fails
// the program: without working audio the silent one takes its place.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>

namespace engine::audio {

struct AudioSettings {
  bool silent = false;  // skip the real device, as headless runs do
  int voices = 32;
  int sampleRate = 44100;
};

// SDL2_mixer, or the silent device when asked or when audio does not start (logged). On a
// machine without sound hardware, SDL_AUDIODRIVER=dummy gives a working mixer that outputs
// nowhere.
std::unique_ptr<AudioDevice> openAudioDevice(const AudioSettings& settings = {});

}  // namespace engine::audio
