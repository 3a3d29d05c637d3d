// The SDL2_mixer back end. Internal to engine/audio: the game reaches it through
// openAudioDevice().
#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace engine::audio {

// Nothing, with the reason in `error`, when SDL's audio or the mixer does not start.
std::unique_ptr<AudioDevice> openMixerDevice(const AudioSettings& settings, std::string& error);

}  // namespace engine::audio
