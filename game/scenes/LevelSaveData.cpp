#include "game/scenes/LevelSaveData.h"

void LevelSaveData::reflect(engine::TypeRegistry& r) {
  // Field order is the order of the saved record's members.
  r.type<LevelSaveData>("LevelSaveData")
      .field<&LevelSaveData::levelId>("levelId")
      .field<&LevelSaveData::stageId>("stageId")
      .field<&LevelSaveData::levelIndex>("levelIndex")
      .field<&LevelSaveData::stageIndex>("stageIndex");
}

#include <spdlog/spdlog.h>

bool WriteLevelSave(const LevelSaveData& save, const std::string& fileName) {
  // The game's save files are written by the save utility, which this build does not have yet.
  spdlog::warn("map position {}${} not written to '{}.dat': no save utility in this build",
               save.levelId, save.stageId, fileName);
  return false;
}
