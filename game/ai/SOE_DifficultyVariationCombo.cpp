/*
 * Picks the difficulty variation for a moment of the round by walking through equal time segments
 * in list order.
 */
#include "game/ai/SOE_DifficultyVariationCombo.h"

#include "engine/core/TypeBuilder.h"

void SOE_DifficultyVariationCombo::GetCurrentDifficulty(std::int32_t currentSeconds,
                                                        std::int32_t maxSeconds) {
  const auto count = static_cast<std::int32_t>(DifficultyVariationOrder.size());
  if (count == 0) return;
  const std::int32_t segment = maxSeconds / count;
  for (std::int32_t i = 0; i < count; ++i) {
    // The cast keeps the product in 64 bits. With maxSeconds 100 and 3 variations a segment is 33,
    // so second 33 selects index 1 and second 99 matches nothing.
    if (static_cast<std::int64_t>(i + 1) * segment > currentSeconds) {
      currentVariation = DifficultyVariationOrder[static_cast<std::size_t>(i)];
      return;
    }
  }
}

void SOE_DifficultyVariationCombo::reflect(engine::TypeRegistry& r) {
  using Self = SOE_DifficultyVariationCombo;
  r.type<Self, EditableSO>("SOE_DifficultyVariationCombo")
      .field<&Self::DifficultyVariationOrder>("DifficultyVariationOrder")
      .field<&Self::currentVariation>("currentVariation");
}
