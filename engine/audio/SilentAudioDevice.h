// The audio device that makes no sound. It loads and checks clips like the real one, keeps
// time through update(), and records the latest plays (up to kPlayRecordLimit, oldest dropped
// first), so tests and headless runs can see what the game asked to hear while a long run keeps
// a flat memory.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/SlotTable.h"

#include <deque>
#include <string>
#include <vector>

namespace engine::audio {

class SilentAudioDevice final : public AudioDevice {
 public:
  struct PlayRecord {
    std::string clip;  // the path it was loaded from
    float volume;
    bool loop;
    bool muted;  // the device was muted at the time
  };

  static constexpr std::size_t kPlayRecordLimit = 256;

  explicit SilentAudioDevice(int voices = 32);

  std::string_view backendName() const override { return "silent"; }
  Result<ClipHandle> loadClip(const std::string& path) override;
  void unloadClip(ClipHandle clip) override;
  float clipLength(ClipHandle clip) const override;
  VoiceHandle play(ClipHandle clip, const PlayOptions& options = {}) override;
  void stop(VoiceHandle voice) override;
  void stopAll() override;
  bool isPlaying(VoiceHandle voice) const override;
  void setVolume(VoiceHandle voice, float volume) override;
  void setMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }
  void setPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  void update(float seconds) override;

  const std::deque<PlayRecord>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }
  float volume(VoiceHandle voice) const;  // 0 for a voice that is not playing

 private:
  struct Clip {
    std::string path;
    float seconds = 0;
  };
  struct Voice {
    uint32_t serial = 0;  // 0: free
    ClipHandle clip;
    float remaining = 0;
    float volume = 1;
    bool loop = false;
  };
  const Voice* find(VoiceHandle v) const;

  SlotTable<Clip> clips_;
  std::vector<Voice> voices_;
  uint32_t nextSerial_ = 1;
  bool muted_ = false, paused_ = false;
  std::deque<PlayRecord> played_;
};

}  // namespace engine::audio
