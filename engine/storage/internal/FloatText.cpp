#include "engine/storage/internal/FloatText.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace engine::storage::internal {

double floatForJson(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = 0;
  std::from_chars(text, end, shortest);
  // Reading the text as a double and then narrowing rounds twice; in the rare case where that
  // lands on another float, the exact widening is the safe answer.
  if (std::bit_cast<unsigned>(static_cast<float>(shortest)) == std::bit_cast<unsigned>(value)) {
    return shortest;
  }
  return value;
}

}  // namespace engine::storage::internal
