/*
 * Registers the saved map position as a reflected type and as a binary record, and passes reading
 * and writing on to the save utility.
 */
#include "game/scenes/LevelSaveData.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

void LevelSaveData::reflect(engine::TypeRegistry& r) {
  // Field order is the order of the saved record's members.
  r.type<LevelSaveData>("LevelSaveData")
      .field<&LevelSaveData::levelId>("levelId")
      .field<&LevelSaveData::stageId>("stageId")
      .field<&LevelSaveData::levelIndex>("levelIndex")
      .field<&LevelSaveData::stageIndex>("stageIndex");
  // A second registration, apart from the registry `r`: this one enters the type among the binary
  // records.
  NrbfRecords::instance().record<LevelSaveData>();
}

bool WriteLevelSave(const LevelSaveData& save, const std::string& fileName) {
  return Tamsel::Utility::SaveUtility::SaveAsBinaryFormatter(save, fileName);
}

bool ReadLevelSave(const std::string& fileName, LevelSaveData& save) {
  // The arguments are in the opposite order to saving: file name first, then the value.
  return Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter(fileName, save);
}
