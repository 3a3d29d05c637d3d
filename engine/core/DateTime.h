// Calendar date-times and durations as the save files keep them: 100-nanosecond ticks since
// 1 January of year 1, with the kind of clock they were read from.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

struct TimeSpan {
  std::int64_t ticks = 0;

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr TimeSpan fromSeconds(double s) {
    return {static_cast<std::int64_t>(s * kTicksPerSecond)};
  }
  constexpr double totalSeconds() const { return double(ticks) / kTicksPerSecond; }
  friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.ticks + b.ticks}; }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.ticks - b.ticks}; }
};

struct DateTime {
  enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

  std::int64_t ticks = 0;  // 0 is the zero date-time, 0001-01-01 00:00
  Kind kind = Kind::Unspecified;

  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // The local calendar time of a clock reading (the platform's time zone).
  static DateTime local(std::chrono::system_clock::time_point t);
  static DateTime utc(std::chrono::system_clock::time_point t);
  // The calendar day (ticks of its midnight), same kind.
  constexpr DateTime date() const {
    constexpr std::int64_t day = 86'400LL * TimeSpan::kTicksPerSecond;
    return {ticks - ticks % day, kind};
  }
  friend constexpr bool operator==(DateTime, DateTime) = default;
  friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return {a.ticks - b.ticks}; }
  friend constexpr DateTime operator+(DateTime a, TimeSpan b) {
    return {a.ticks + b.ticks, a.kind};
  }
  friend constexpr bool operator<(DateTime a, DateTime b) { return a.ticks < b.ticks; }
};

}  // namespace engine
