#pragma once

#include <optional>
#include <string>

// `gapshot services`: what the local services recorded in the data folder's store, from `since`
// on ("" for everything; a date-time such as 2026-12-26T01:00:00 in UTC, seconds since 1970, or
// a time ago: 90s, 10m, 2h, 1d). Returns the exit code.
int runServices(const std::string& since, bool json);

// The time `since` names, in seconds since 1970 UTC, relative to `now`; empty when it names none.
std::optional<double> parseSince(const std::string& since, double now);
