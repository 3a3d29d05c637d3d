/*
 * Records vibration requests with their start time and works out the strength of the latest one at
 * a given moment.
 */
#include "engine/input/Vibration.h"

#include "engine/core/Time.h"

#include <memory>

namespace engine {

Vibration& Vibration::current() {
  return Runtime::current().ensureSubsystem<Vibration>();
}

void Vibration::vibrate(std::int64_t milliseconds) {
  // The zero is an empty pause, because even entries are pauses.
  vibrate({0, milliseconds}, -1);
}

void Vibration::vibrate(std::vector<std::int64_t> pattern, int repeat) {
  requests_.push_back({Runtime::current().time().unscaledTime, std::move(pattern), repeat});
}

float Vibration::strengthAt(double now) const {
  if (requests_.empty()) return 0;
  const Request& last = requests_.back();
  double at = (now - last.time) * 1000;
  // With {0, 200} at 50 ms, the pause is passed and the strength is 1 - 50/200 = 0.75.
  for (std::size_t i = 0; i < last.pattern.size(); ++i) {
    const auto length = static_cast<double>(last.pattern[i]);
    if (at < length) {
      if (i % 2 == 0) return 0;  // a pause
      return static_cast<float>(1 - at / length);
    }
    at -= length;
  }
  return 0;
}

}  // namespace engine
