// The device's vibration motor. A desktop has none: requests are recorded (headless runs and
// tests read them) and the window shows each as a short, subtle pulse of the screen's edge.
#pragma once

#include "engine/core/Runtime.h"

#include <cstdint>
#include <vector>

namespace engine {

class Vibration : public Subsystem {
 public:
  struct Request {
    double time = 0;                    // unscaled seconds since start
    std::vector<std::int64_t> pattern;  // alternating pause and vibration, milliseconds
    int repeat = -1;                    // index the pattern repeats from; -1 once
  };

  // The running runtime's, added on first use.
  static Vibration& current();

  void vibrate(std::int64_t milliseconds);
  void vibrate(std::vector<std::int64_t> pattern, int repeat);

  const std::vector<Request>& requests() const { return requests_; }
  // How strongly the latest request buzzes at `now` (0 when quiet, 1 at full), for the pulse.
  // A repeating pattern plays its first pass only: a desktop never buzzes without end.
  float strengthAt(double now) const;

 private:
  std::vector<Request> requests_;
};

}  // namespace engine
