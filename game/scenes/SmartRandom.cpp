#include "game/scenes/SmartRandom.h"

#include "engine/core/Runtime.h"

std::optional<std::int32_t> DrawSmartRandom(const std::vector<std::int32_t>& full,
                                            std::vector<std::int32_t>& left, std::int32_t limit) {
  const auto drawn =
      static_cast<std::int64_t>(full.size()) - static_cast<std::int64_t>(left.size());
  // A pool emptied before the limit (more draws allowed than positions) is refilled too.
  if (drawn >= limit || left.empty()) left = full;
  if (left.empty()) return std::nullopt;
  const int slot = engine::runtime().random().range(0, static_cast<int>(left.size()));
  const std::int32_t position = left[slot];
  left.erase(left.begin() + slot);
  return position;
}
