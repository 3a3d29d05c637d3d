// Stopwatches: elapsed time counted upward, the mirror of Timer, TimerObject and TimerController.
// The data asset holds the measurement so several components can read it.
#pragma once

#include "engine/core/DataAsset.h"
#include "game/core/RegisterEvent.h"
#include "game/timing/TimerController.h"

#include <cstdint>
#include <optional>

namespace Tamsel::Collections {

// `second` counts whole seconds, `millisecond` the part of the current one; a tick counts at most
// one whole second, further whole seconds of a long step are dropped.
class StopWatch {
 public:
  StopWatch() = default;
  void Init() { Reset(); }
  void Reset();
  float Update(float deltaTime);

  std::int32_t second() const { return second_; }
  float millisecond() const { return millisecond_; }
  float time() const { return time_; }

 private:
  std::int32_t second_ = 0;
  float millisecond_ = 0;
  float time_ = 0;
};

class StopWatchObject : public engine::DataAsset {
 public:
  Events::EventAction OnStart, OnStop;  // raised with an empty list

  float currTimerCount() const { return currTimerCount_; }
  // Created by the first Init.
  const std::optional<StopWatch>& timer() const { return timer_; }

  // Zeroes the stopwatch, then announces a start.
  void Init();
  void ResetTimer();
  void Start();
  // Announces the stop; the measured time stays.
  void Stop();
  float Update();
  float Update(float deltaTime);

  static void reflect(engine::TypeRegistry& r);

 private:
  std::optional<StopWatch> timer_;
  float currTimerCount_ = 0;
};

class StopWatchController : public detail::FirstEnableRunsStart {
 public:
  bool onStart = true;  // false: disabled at creation
  engine::Ref<StopWatchObject> timer;
  Events::RegisterEvent DoStart, DoStop;
  Events::EventAction OnStart, OnStop, OnResume, OnPause, OnReset;  // raised with an empty list

  float currTimerCount() const { return currTimerCount_; }

  void StartTimer(const Objs&) { Start(); }
  void StopTimer(const Objs&) { Stop(); }
  void Start() override;
  void Stop();
  void Pause();
  void Resume();
  void Reset();
  void Init();
  std::int32_t GetSeconds() const;
  float GetMilliseconds() const;

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  float currTimerCount_ = 0;
};

}  // namespace Tamsel::Collections
