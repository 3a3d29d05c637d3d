/*
 * Looks up the new ids of an old saved position. Init has to run first and again after `remaps`
 * changes, since lookups read only the map it builds. A result is not looked up again, so remaps
 * do not chain.
 */
#include "game/scenes/MapIDSettings.h"

#include "engine/core/TypeBuilder.h"

#include <spdlog/spdlog.h>

std::string MapIDSettings::Key(std::int32_t levelId, std::int32_t stageId) {
  // Level 3 and stage 12 give "3$12". Numbers are not padded, so a `from` of "03$12" would never
  // be found.
  return std::to_string(levelId) + "$" + std::to_string(stageId);
}

void MapIDSettings::Init() {
  remap.clear();
  for (const Remap& r : remaps) {
    // emplace leaves an existing entry alone, which is what makes the first one count.
    if (!remap.emplace(r.from, r).second) {
      spdlog::warn("map id settings '{}': remap '{}' is listed twice; the first entry counts",
                   path(), r.from);
    }
  }
}

bool MapIDSettings::GetID(std::int32_t levelId, std::int32_t stageId, std::int32_t& remapLevelId,
                          std::int32_t& remapStageId) const {
  auto it = remap.find(Key(levelId, stageId));
  if (it == remap.end()) {
    // The outputs are overwritten on a miss too, so a caller cannot pass its old ids in and expect
    // them back.
    remapLevelId = -1;
    remapStageId = -1;
    return false;
  }
  remapLevelId = it->second.levelId;
  remapStageId = it->second.stageId;
  return true;
}

bool MapIDSettings::GetLevelID(std::int32_t levelId, std::int32_t stageId,
                               std::int32_t& remapLevelId) const {
  std::int32_t stage;
  // The stage half is dropped; on a miss remapLevelId is -1, as in GetID.
  return GetID(levelId, stageId, remapLevelId, stage);
}

bool MapIDSettings::GetStageID(std::int32_t levelId, std::int32_t stageId,
                               std::int32_t& remapStageId) const {
  std::int32_t level;
  return GetID(levelId, stageId, level, remapStageId);
}

void Remap::reflect(engine::TypeRegistry& r) {
  r.type<Remap>("Remap")
      .field<&Remap::from>("from")
      .field<&Remap::levelId>("levelId")
      .field<&Remap::stageId>("stageId");
}

void MapIDSettings::reflect(engine::TypeRegistry& r) {
  r.type<MapIDSettings, engine::DataAsset>("MapIDSettings").field<&MapIDSettings::remaps>("remaps");
}
