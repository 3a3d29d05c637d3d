// Draws without repeats, as levels and stages are drawn under their smart-random strategy.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A position taken out of `left` at random. `left` is refilled from `full` first when `limit`
// positions have been drawn since the last refill, or when it is empty. Nothing when `full` is
// empty.
std::optional<std::int32_t> DrawSmartRandom(const std::vector<std::int32_t>& full,
                                            std::vector<std::int32_t>& left, std::int32_t limit);
