// The countdown arithmetic shared by every timer of the game. A plain object, owned by whoever
// made it.
//
// While counting, `second` holds whole seconds and `millisecond` the part of the current second
// already elapsed; `time` = second - millisecond is the remaining time. A tick takes at most one
// whole second off `second`: further whole seconds of a long step are dropped, not counted.
#pragma once

#include "engine/core/TypeRegistry.h"

#include <cstdint>

namespace Tamsel::Collections {

class Timer {
 public:
  float activeSeconds = 0;  // the duration loaded by the constructor or Init

  Timer() = default;
  explicit Timer(float activeSeconds) { Init(activeSeconds); }

  // Loads a duration without starting: time and millisecond hold the whole duration.
  void Init(float seconds);
  // Init with the stored duration.
  void Reset() { Init(activeSeconds); }
  // Begins a run from activeSeconds, so that the first tick's time is the exact duration minus
  // the step.
  void Start() { Start(activeSeconds); }
  // Begins a run from `value`; activeSeconds stays as it is.
  void Start(float value);
  // One tick; returns the remaining time.
  float Update(float deltaTime);
  // One tick of the frame's scaled time step.
  float Update();

  std::int32_t second() const { return second_; }
  float millisecond() const { return millisecond_; }
  float time() const { return time_; }

  static void reflect(engine::TypeRegistry& r);

 private:
  std::int32_t second_ = 0;
  float millisecond_ = 0;
  float time_ = 0;
};

// Float to int, truncating toward zero; saturates at the int range and reads NaN as 0, so a wild
// duration from content or an event gives a wild count rather than undefined behaviour.
std::int32_t truncateToInt(float value);

}  // namespace Tamsel::Collections
