/*
 * Tells the time either from a stored value, moved by hand or by frames, or from the system clock
 * plus an offset.
 */
#include "engine/core/Clock.h"

namespace engine {

Clock::TimePoint Clock::now() const {
  return fixed_ ? value_ : std::chrono::system_clock::now() + offset_;
}

void Clock::set(TimePoint t) {
  fixed_ = true;
  followsFrames_ = false;
  value_ = t;
}

void Clock::advance(std::chrono::system_clock::duration d) {
  // A running clock is first frozen at its present time, so it stops following the system clock.
  if (!fixed_) set(now());
  value_ += d;
}

void Clock::followFrames(TimePoint t) {
  set(t);
  // Raised after set(), which clears it.
  followsFrames_ = true;
}

void Clock::frameElapsed(double seconds) {
  if (followsFrames_)
    value_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

void Clock::runFrom(TimePoint t) {
  fixed_ = false;
  followsFrames_ = false;
  offset_ = t - std::chrono::system_clock::now();
}

void Clock::followSystem() {
  fixed_ = false;
  followsFrames_ = false;
  offset_ = {};
}

}  // namespace engine
