/*
 * Does the countdown arithmetic, keeping whole seconds and the elapsed fraction apart. Init loads
 * a duration, Start prepares the fraction for counting, and each Update then returns the remaining
 * time, which runs on below zero because ending a run is left to the caller.
 */
#include "game/timing/Timer.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>
#include <limits>

namespace Tamsel::Collections {

std::int32_t truncateToInt(float value) {
  // NaN fails both range tests below and would reach the cast, so it is caught first.
  if (std::isnan(value)) return 0;
  // 2^31 is exactly representable as a float; every float below it converts safely.
  constexpr float kLimit = 2147483648.f;
  if (value >= kLimit) return std::numeric_limits<std::int32_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

void Timer::Init(float seconds) {
  activeSeconds = seconds;
  time_ = seconds;
  millisecond_ = seconds;
  second_ = truncateToInt(seconds);
}

void Timer::Start(float value) {
  second_ = truncateToInt(value);
  time_ = static_cast<float>(second_);
  // Starts at zero or below for a positive value: 2.5 gives second 2 and fraction -0.5, so a first
  // step of 0.1 leaves 2 + 0.4 = 2.4.
  millisecond_ = static_cast<float>(second_) - value;
}

float Timer::Update(float deltaTime) {
  millisecond_ += deltaTime;
  if (millisecond_ >= 1.f) {
    // Decrementing the smallest int would be signed overflow.
    if (second_ > std::numeric_limits<std::int32_t>::min()) --second_;
    millisecond_ -= std::trunc(millisecond_);
  }
  time_ = static_cast<float>(second_) - millisecond_;
  return time_;
}

float Timer::Update() {
  return Update(engine::time().deltaTime);
}

void Timer::reflect(engine::TypeRegistry& r) {
  r.type<Timer>("Tamsel.Collections.Timer")
      .field<&Timer::activeSeconds>("activeSeconds")
      .property<&Timer::second>("second")
      .property<&Timer::millisecond>("millisecond")
      .property<&Timer::time>("time");
}

}  // namespace Tamsel::Collections
