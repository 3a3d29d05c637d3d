// A countdown held in a data asset, shared by every component that references it. It does not
// tick by itself: its owner calls Update once per frame and acts on a negative result.
#pragma once

#include "engine/core/DataAsset.h"
#include "game/core/RegisterEvent.h"
#include "game/timing/Timer.h"

#include <optional>

namespace Tamsel::Collections {

class TimerObject : public engine::DataAsset {
 public:
  float timerCount = 3;
  float currTimerValue = 0;  // the remaining seconds, as a plain field
  Events::RegisterEvent DoStart, DoStop;
  std::optional<Timer> timer;           // created on the first start
  Events::EventAction OnStart, OnStop;  // raised with an empty list

  // Remaining seconds after the last tick.
  float currTimerCount() const { return currTimerCount_; }

  void StartTimer();
  // Announces the stop only; the counter is left as it is.
  void StopTimer();
  void StartTimer(const Objs&) { StartTimer(); }
  void StopTimer(const Objs&) { StopTimer(); }
  // One tick of the frame's scaled step, or of `deltaTime`; returns the remaining time. Before
  // the first start there is nothing to count, and the last value is returned unchanged.
  float Update();
  float Update(float deltaTime);
  void Init();
  std::int32_t GetSeconds() const { return timer ? timer->second() : 0; }
  float GetMilliseconds() const { return timer ? timer->millisecond() : 0.f; }

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  float currTimerCount_ = 0;
};

}  // namespace Tamsel::Collections
