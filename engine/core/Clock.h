#pragma once

#include <chrono>

namespace engine {

// The local wall clock and calendar. Tests and the simulation set and advance it; otherwise it
// follows the system clock.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint now() const;
  void set(TimePoint t);
  void advance(std::chrono::system_clock::duration d);
  // Runs on from `t` at the system clock's pace (a program started "at" another time).
  void runFrom(TimePoint t);
  void followSystem();
  // Runs on from `t` by each frame's real duration instead of the system clock: a run that
  // plays the same frames again reads the same clock.
  void followFrames(TimePoint t);
  // The frame loop's report of a frame's real duration.
  void frameElapsed(double seconds);
  bool isSet() const { return fixed_; }
  bool followsFrames() const { return followsFrames_; }

 private:
  bool fixed_ = false;
  bool followsFrames_ = false;
  TimePoint value_{};
  std::chrono::system_clock::duration offset_{};  // added to the system clock when not fixed
};

}  // namespace engine
