/*
 * Draws one id at random from a data asset's list.
 */
#include "game/services/GamerIDData.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

std::optional<std::string> GamerIDData::GetRandomID() const {
  if (gameIds.empty()) return std::nullopt;
  // The index must stay below n: with 3 ids the draw is 0, 1 or 2.
  const auto n = static_cast<std::int32_t>(gameIds.size());
  return gameIds[static_cast<std::size_t>(engine::runtime().random().range(0, n))];
}

void GamerIDData::reflect(engine::TypeRegistry& r) {
  r.type<GamerIDData, engine::DataAsset>("GamerIDData").field<&GamerIDData::gameIds>("gameIds");
}
