/*
 * Chooses the sound back end. The mixer is tried unless the settings ask for silence; when it does
 * not start, the reason is logged and a silent device takes its place.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"

#include <spdlog/spdlog.h>

namespace engine::audio {

std::unique_ptr<AudioDevice> openAudioDevice(const AudioSettings& settings) {
  if (!settings.silent) {
    std::string error;
    if (std::unique_ptr<AudioDevice> device = openMixerDevice(settings, error)) return device;
    spdlog::warn("audio: {}; continuing without sound", error);
  }
  return std::make_unique<SilentAudioDevice>(settings.voices);
}

}  // namespace engine::audio
