/*
 * Resolves the map loader's position afresh on each read, so nothing here is cached or can go
 * stale. The id and index getters go through level() or stage(), which follow the chain from
 * loader to current map, current level and current stage and give null at the first missing link.
 * Each getter turns that null into its own fallback value.
 */
#include "game/scenes/MapLoaderLabels.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Map {

const LevelData* MapLoaderLabels::level() const {
  const MapManager* m = map ? map->currentMap.get() : nullptr;
  return m ? m->currentLevel.get() : nullptr;
}

const Stage* MapLoaderLabels::stage() const {
  const LevelData* l = level();
  return l ? l->currentStage() : nullptr;
}

std::string MapLoaderLabels::gameMode() const {
  const MapManager* m = map ? map->currentMap.get() : nullptr;
  return m ? m->name() : "null";
}

// Level id and index are separate values, so a level with id 12 at index 0 reads levelID 12 and
// levelNumber 1.
std::int32_t MapLoaderLabels::levelID() const {
  return level() ? level()->id : -1;
}
std::int32_t MapLoaderLabels::stageID() const {
  return stage() ? stage()->id : -1;
}
std::string MapLoaderLabels::levelStageID() const {
  return MapManager::GetStringID(levelID(), stageID());
}
std::int32_t MapLoaderLabels::levelIndex() const {
  return level() ? level()->index : -1;
}
std::int32_t MapLoaderLabels::stageIndex() const {
  return stage() ? stage()->index : -1;
}
std::int32_t MapLoaderLabels::stageLocalIndex() const {
  return stage() ? stage()->localIndex : -1;
}

void MapLoaderLabels::reflect(engine::TypeRegistry& r) {
  using Self = MapLoaderLabels;
  // Readers find these values by the strings given here, so renaming one cuts off whoever reads
  // it.
  r.type<Self, engine::DataAsset>("Tamsel.Map.MapLoaderLabels")
      .field<&Self::map>("map")
      .property<&Self::gameMode>("gameMode")
      .property<&Self::levelID>("levelID")
      .property<&Self::stageID>("stageID")
      .property<&Self::levelStageID>("levelStageID")
      .property<&Self::levelIndex>("levelIndex")
      .property<&Self::stageIndex>("stageIndex")
      .property<&Self::stageLocalIndex>("stageLocalIndex")
      .property<&Self::levelNumber>("levelNumber")
      .property<&Self::stageNumber>("stageNumber")
      .property<&Self::stageLocalNumber>("stageLocalNumber");
}

}  // namespace Tamsel::Map
