/*
 * Registers the map asset type and its generic base with the engine's type registry.
 */
#include "game/scenes/MapManager.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Map {

void MapManager::reflect(engine::TypeRegistry& r) {
  // The generic asset registers through its one instantiation.
  using Base = BaseMapManager<LevelData>;
  // All serialized fields and the event belong to the base; MapManager adds none, so a new field
  // of BaseMapManager has to be listed here.
  r.type<Base, engine::DataAsset>("Tamsel.Map.BaseMapManager<Tamsel.Map.LevelData>")
      .abstract()
      .field<&Base::remapSettings>("remapSettings")
      .field<&Base::_mapFile>("_mapFile")
      .field<&Base::dontLoadFromSave>("dontLoadFromSave")
      .field<&Base::smartRandomLimit>("smartRandomLimit")
      .field<&Base::levels>("levels")
      .field<&Base::currentLevelIndex>("currentLevelIndex")
      .event<&Base::OnLevelLoad>("OnLevelLoad");
  r.type<MapManager, Base>("Tamsel.Map.MapManager");
}

}  // namespace Tamsel::Map
