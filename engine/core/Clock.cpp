#include "engine/core/Clock.h"

namespace engine {

Clock::TimePoint Clock::now() const {
  return fixed_ ? value_ : std::chrono::system_clock::now() + offset_;
}

void Clock::set(TimePoint t) {
  fixed_ = true;
  value_ = t;
}

void Clock::advance(std::chrono::system_clock::duration d) {
  if (!fixed_) set(now());
  value_ += d;
}

void Clock::runFrom(TimePoint t) {
  fixed_ = false;
  offset_ = t - std::chrono::system_clock::now();
}

void Clock::followSystem() {
  fixed_ = false;
  offset_ = {};
}

}  // namespace engine
