/*
 * Turns system clock readings into calendar ticks: UTC by shifting the epoch to year 1, local by
 * also adding the zone offset in force at that moment.
 */
#include "engine/core/DateTime.h"

#include <ctime>

namespace engine {
namespace {
std::int64_t ticksSinceEpoch(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  return duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(t.time_since_epoch())
      .count();
}
}  // namespace

DateTime DateTime::utc(std::chrono::system_clock::time_point t) {
  return {kUnixEpochTicks + ticksSinceEpoch(t), Kind::Utc};
}

DateTime DateTime::local(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&secs, &local);
  // tm_gmtoff counts seconds east of UTC: two hours ahead adds 7200 s, or 72'000'000'000 ticks.
  return {kUnixEpochTicks + ticksSinceEpoch(t) +
              std::int64_t(local.tm_gmtoff) * TimeSpan::kTicksPerSecond,
          Kind::Local};
}

}  // namespace engine
