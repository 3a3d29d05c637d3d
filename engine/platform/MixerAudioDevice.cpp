/*
 * Plays sound through SDL_mixer and falls back to a silent device when the mixer is unwanted or
 * will not start. Loaded clips sit in a slot table, and a play takes one mixer channel whose entry
 * in channels_ records the clip, the volume and a serial. The voice handle carries the channel
 * number and that serial, so later calls can tell their own play from a newer one on the same
 * channel. Clips are loaded after the device is opened, because their length is worked out from
 * its output format.
 */
#include "engine/platform/MixerAudioDevice.h"

#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/SlotTable.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>
#include <vector>

namespace engine::audio {

namespace {

// SDL_mixer's channels are global: one device at a time.
bool deviceOpen = false;

// Owns the opened mixer: the constructor expects audio to be running already, and the destructor
// shuts it down. deviceOpen is set and cleared with the object's lifetime.
class MixerAudioDevice final : public AudioDevice {
 public:
  explicit MixerAudioDevice(int voices) : channels_(static_cast<size_t>(voices)) {
    Mix_AllocateChannels(voices);
    deviceOpen = true;
  }

  ~MixerAudioDevice() override {
    // Playback stops first, then the chunks are freed while the mixer is still open, and the audio
    // subsystem goes last.
    Mix_HaltChannel(-1);
    clips_.forEach([](Clip& c) { Mix_FreeChunk(c.chunk); });
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
  }

  std::string_view backendName() const override { return "sdl_mixer"; }

  Result<ClipHandle> loadClip(const std::string& path) override {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      const std::string message = path + ": " + Mix_GetError();
      spdlog::error("audio: {}", message);
      return Result<ClipHandle>::failure(message);
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_LoadWAV converts samples to the output format, so the length follows from the device's
    // rate, not the file's. At 44100 Hz, 16-bit stereo, a frame is 4 bytes and 176400 bytes last
    // one second.
    Mix_QuerySpec(&rate, &format, &channels);
    const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    const float seconds =
        rate > 0 && frameBytes > 0 ? static_cast<float>(chunk->alen) / frameBytes / rate : 0.f;
    const auto id = clips_.insert({chunk, seconds});
    return ClipHandle{id.index, id.generation};
  }

  void unloadClip(ClipHandle clip) override {
    Clip c;
    // A stale handle ends here; otherwise erase moves the entry out into `c`, leaving the chunk
    // for this method to free.
    if (!clips_.erase(clip.index, clip.generation, c)) return;
    for (size_t i = 0; i < channels_.size(); ++i) {
      if (channels_[i].clip == clip) Mix_HaltChannel(static_cast<int>(i));
    }
    Mix_FreeChunk(c.chunk);  // also halts anything still playing it
  }

  float clipLength(ClipHandle clip) const override {
    const Clip* c = clips_.get(clip.index, clip.generation);
    return c ? c->seconds : 0.f;
  }

  VoiceHandle play(ClipHandle clip, const PlayOptions& options) override {
    const Clip* c = clips_.get(clip.index, clip.generation);
    if (!c) return {};
    // -1 as the channel asks for the first free one; as the loop count it repeats without end,
    // while 0 plays once.
    const int channel = Mix_PlayChannel(-1, c->chunk, options.loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) {
      spdlog::warn("audio: no free voice ({})", Mix_GetError());
      return {};
    }
    Channel& ch = channels_[static_cast<size_t>(channel)];
    // A new serial disowns handles from earlier plays on this channel.
    ch.serial = nextSerial_++;
    // On wrap-around zero is skipped, since it is the serial of a channel that has never played.
    if (nextSerial_ == 0) nextSerial_ = 1;
    ch.clip = clip;
    ch.volume = std::clamp(options.volume, 0.f, 1.f);
    // A mixer channel keeps its volume from one play to the next, so it is set anew here.
    applyVolume(channel);
    return {static_cast<uint32_t>(channel), ch.serial};
  }

  // A handle whose channel has been reused fails owns() and is ignored, so it cannot stop someone
  // else's sound.
  void stop(VoiceHandle voice) override {
    if (owns(voice)) Mix_HaltChannel(static_cast<int>(voice.voice));
  }

  void stopAll() override { Mix_HaltChannel(-1); }

  bool isPlaying(VoiceHandle voice) const override {
    // Mix_Playing does not look at pausing, so a paused voice still counts as playing.
    return owns(voice) && Mix_Playing(static_cast<int>(voice.voice)) != 0;
  }

  void setVolume(VoiceHandle voice, float volume) override {
    if (!owns(voice)) return;
    channels_[voice.voice].volume = std::clamp(volume, 0.f, 1.f);
    applyVolume(static_cast<int>(voice.voice));
  }

  // Muting leaves the stored volumes alone and only changes what reaches the mixer. A voice at 0.5
  // goes from 64 to 0, and back to 64 when unmuted.
  void setMuted(bool muted) override {
    muted_ = muted;
    for (size_t i = 0; i < channels_.size(); ++i)
      applyVolume(static_cast<int>(i));
  }
  bool muted() const override { return muted_; }

  void setPaused(bool paused) override {
    paused_ = paused;
    if (paused) {
      Mix_Pause(-1);
    } else {
      Mix_Resume(-1);
    }
  }
  bool paused() const override { return paused_; }

  void update(float) override {}

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    float seconds = 0;
  };
  struct Channel {
    uint32_t serial = 0;
    ClipHandle clip;
    float volume = 1;
  };

  // The channel still runs the play this handle was given for.
  bool owns(VoiceHandle v) const {
    return v && v.voice < channels_.size() && channels_[v.voice].serial == v.serial;
  }
  void applyVolume(int channel) {
    const float v = muted_ ? 0.f : channels_[static_cast<size_t>(channel)].volume;
    // Maps 0..1 onto the mixer's 0..128, rounding to the nearest step: 0.3 gives 38.4, so 38.
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  }

  SlotTable<Clip> clips_;
  std::vector<Channel> channels_;
  uint32_t nextSerial_ = 1;
  bool muted_ = false, paused_ = false;
};

// The mixer, or why it does not start.
Result<std::unique_ptr<AudioDevice>> openMixerDevice(const AudioSettings& settings) {
  using Opened = Result<std::unique_ptr<AudioDevice>>;
  if (deviceOpen) return Opened::failure("the SDL_mixer device is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return Opened::failure(std::string("cannot start SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(settings.sampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    // The message is copied before the subsystem is shut down, as SDL keeps only the latest error.
    std::string error = std::string("cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Opened::failure(std::move(error));
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  spdlog::info("audio: SDL_mixer on the {} driver", driver ? driver : "unknown");
  // At least one voice is allocated even when the settings ask for zero or fewer.
  return std::unique_ptr<AudioDevice>(
      std::make_unique<MixerAudioDevice>(std::max(settings.voices, 1)));
}

}  // namespace

std::unique_ptr<AudioDevice> openAudioDevice(const AudioSettings& settings) {
  if (!settings.silent) {
    Result<std::unique_ptr<AudioDevice>> mixer = openMixerDevice(settings);
    if (mixer) return std::move(mixer).value();
    spdlog::warn("audio: {}; continuing without sound", mixer.error());
  }
  return std::make_unique<SilentAudioDevice>(settings.voices);
}

}  // namespace engine::audio
