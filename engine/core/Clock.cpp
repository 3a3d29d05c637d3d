#include "engine/core/Clock.h"

namespace engine {

Clock::TimePoint Clock::now() const {
  return fixed_ ? value_ : std::chrono::system_clock::now();
}

void Clock::set(TimePoint t) {
  fixed_ = true;
  value_ = t;
}

void Clock::advance(std::chrono::system_clock::duration d) {
  if (!fixed_) set(std::chrono::system_clock::now());
  value_ += d;
}

void Clock::followSystem() {
  fixed_ = false;
}

}  // namespace engine
