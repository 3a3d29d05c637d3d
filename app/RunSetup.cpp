/*
 * Reads a clock time strictly and prepares a runtime from the options. setUpRun starts the clock
 * only when one was given, then adds an ad service seeded with the run's seed.
 */
#include "app/RunSetup.h"

#include "engine/core/Runtime.h"
#include "engine/services/AdService.h"

#include <cstdio>
#include <ctime>
#include <memory>

std::optional<std::chrono::system_clock::time_point> parseLocalTime(const std::string& text) {
  std::tm t{};
  char tail = 0;
  // Exactly six conversions must succeed: a trailing character, as in "23:59:30Z", fills tail and
  // makes seven, so the text is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday,
                  &t.tm_hour, &t.tm_min, &t.tm_sec, &tail) != 6)
    return std::nullopt;
  const int year = t.tm_year, month = t.tm_mon, day = t.tm_mday;
  // Checked before mktime, which would quietly turn hour 25 into 1 o'clock the next day.
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 ||
      t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 59 || t.tm_hour < 0 || t.tm_min < 0 ||
      t.tm_sec < 0)
    return std::nullopt;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  // Lets mktime work out whether daylight saving applies on that date.
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  // mktime normalises 31 February into March: such a date was not a real one.
  if (when == std::time_t(-1) || t.tm_mday != day || t.tm_mon != month - 1) return std::nullopt;
  return std::chrono::system_clock::from_time_t(when);
}

void setUpRun(engine::Runtime& runtime, const Options& options, bool windowed) {
  if (options.clock) runtime.clock().runFrom(*options.clock);
  using engine::services::AdNetwork;
  engine::services::AdServiceSettings ads;
  // Any value but "offline" and "flaky" means online.
  ads.network = options.ads == "offline" ? AdNetwork::Offline
                : options.ads == "flaky" ? AdNetwork::Flaky
                                         : AdNetwork::Online;
  ads.fullScreen = windowed;
  ads.seed = options.seed;
  runtime.addSubsystem(std::make_unique<engine::services::AdService>(std::move(ads)));
}
