/*
 * Owns the run's audio device and turns clip assets into device handles. A source asks load() for
 * a handle, which is stored on the clip itself, while beginFrame() passes real time to the device.
 * The free functions below keep to one system per runtime.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/AssetDatabase.h"

#include <filesystem>
#include <spdlog/spdlog.h>

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime, std::unique_ptr<audio::AudioDevice> device,
                         std::string soundsDir)
    : runtime_(runtime), device_(std::move(device)), soundsDir_(std::move(soundsDir)) {
  if (soundsDir_.empty()) soundsDir_ = runtime_.settings().contentDir + "/sounds";
}

audio::ClipHandle AudioSystem::load(AudioClip& clip) {
  // A clip that failed before returns its empty handle here, so the file is not tried again and
  // the warning is not repeated on each play.
  if (clip.handle || failed_.count(clip.instanceId())) return clip.handle;
  const std::filesystem::path file(clip.file);
  const std::string path =
      file.is_absolute() ? clip.file : (std::filesystem::path(soundsDir_) / file).string();
  // An empty name must not reach the device, because its path would be the sounds folder itself.
  Result<audio::ClipHandle> loaded = clip.file.empty()
                                         ? Result<audio::ClipHandle>::failure("it names no file")
                                         : device_->loadClip(path);
  if (!loaded) {
    spdlog::warn("audio: clip '{}' stays silent: {}",
                 clip.path().empty() ? clip.name() : clip.path(), loaded.error());
    failed_.insert(clip.instanceId());
  } else {
    clip.handle = *loaded;
  }
  return clip.handle;
}

void AudioSystem::beginFrame() {
  device_->update(runtime_.time().unscaledDeltaTime);
}

AudioSystem& installAudio(Runtime& runtime, std::unique_ptr<audio::AudioDevice> device,
                          std::string soundsDir) {
  // When a system already exists, the device passed in is destroyed on return and the existing one
  // stays in use.
  if (AudioSystem* existing = runtime.subsystem<AudioSystem>()) return *existing;
  return runtime.addSubsystem(
      std::make_unique<AudioSystem>(runtime, std::move(device), std::move(soundsDir)));
}

AudioSystem& audioSystem(Runtime& runtime) {
  if (AudioSystem* existing = runtime.subsystem<AudioSystem>()) return *existing;
  // Once this fallback is in place, a later installAudio() cannot replace it.
  return installAudio(runtime, std::make_unique<audio::SilentAudioDevice>());
}

}  // namespace engine
