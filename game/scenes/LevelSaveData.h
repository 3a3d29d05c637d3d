// The saved map position. Saving fills the ids; the indices come from older saves, which had no
// ids, and are read only when an id is 0.
#pragma once

#include "engine/core/TypeRegistry.h"

#include <string>

struct LevelSaveData {
  std::int32_t levelId = 0;
  std::int32_t stageId = 0;
  std::int32_t levelIndex = 0;
  std::int32_t stageIndex = 0;

  friend bool operator==(const LevelSaveData&, const LevelSaveData&) = default;
  static void reflect(engine::TypeRegistry& r);
};

// Writes a map position as the save file `fileName` (".dat", the save utility's binary form);
// false when it could not.
bool WriteLevelSave(const LevelSaveData& save, const std::string& fileName);
// Reads the save file `fileName` (".dat"); false, with `save` at its defaults, when it is missing
// or holds something else.
bool ReadLevelSave(const std::string& fileName, LevelSaveData& save);
