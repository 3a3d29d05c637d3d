// The map loader's current position as readable values, for displays and analytics (read by
// property name). Without a current map, level or stage the ids and indices read -1.
#pragma once

#include "game/scenes/MapLoader.h"

#include <string>

namespace Tamsel::Map {

class MapLoaderLabels : public engine::DataAsset {
 public:
  engine::Ref<MapLoader> map;

  std::string gameMode() const;  // "null" without a current map
  std::int32_t levelID() const;
  std::int32_t stageID() const;
  std::string levelStageID() const;
  std::int32_t levelIndex() const;
  std::int32_t stageIndex() const;  // map-wide
  std::int32_t stageLocalIndex() const;
  // index + 1; a negative index as it is.
  std::int32_t levelNumber() const { return number(levelIndex()); }
  std::int32_t stageNumber() const { return number(stageIndex()); }
  std::int32_t stageLocalNumber() const { return number(stageLocalIndex()); }

  static void reflect(engine::TypeRegistry& r);

 private:
  static std::int32_t number(std::int32_t index) { return index < 0 ? index : index + 1; }
  const LevelData* level() const;
  const Stage* stage() const;
};

}  // namespace Tamsel::Map
