// Lets old saves point at renumbered levels and stages: each remap sends an old position, keyed
// "<level id>$<stage id>", to new ids.
#pragma once

#include "engine/core/DataAsset.h"

#include <map>
#include <string>
#include <vector>

struct Remap {
  std::string from;  // "<level id>$<stage id>"
  std::int32_t levelId = 0;
  std::int32_t stageId = 0;

  static void reflect(engine::TypeRegistry& r);
};

class MapIDSettings : public engine::DataAsset {
 public:
  std::vector<Remap> remaps;
  std::map<std::string, Remap> remap;  // run-time, by `from`

  // The text key of a position: decimal level id, "$", decimal stage id.
  static std::string Key(std::int32_t levelId, std::int32_t stageId);

  // Builds `remap` from `remaps`. A repeated key keeps its first entry, with a warning.
  void Init();
  // The new ids of (levelId, stageId) and true; -1, -1 and false when it is not remapped.
  bool GetID(std::int32_t levelId, std::int32_t stageId, std::int32_t& remapLevelId,
             std::int32_t& remapStageId) const;
  bool GetLevelID(std::int32_t levelId, std::int32_t stageId, std::int32_t& remapLevelId) const;
  bool GetStageID(std::int32_t levelId, std::int32_t stageId, std::int32_t& remapStageId) const;

  static void reflect(engine::TypeRegistry& r);
};
