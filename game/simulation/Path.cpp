/*
 * Registers the fields of a path and of the asset holding it, so tag, shared node settings and
 * node records are reached through the asset's map.
 */
#include "game/simulation/Path.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

namespace Tamsel::Pathfinding {

void Path::reflect(engine::TypeRegistry& r) {
  r.type<Path>("Tamsel.Pathfinding.Path")
      .field<&Path::tag>("tag")
      .field<&Path::globalNodeSettings>("globalNodeSettings")
      .field<&Path::_nodes>("_nodes");
}

void PathData::reflect(engine::TypeRegistry& r) {
  r.type<PathData, engine::DataAsset>("Tamsel.Pathfinding.PathData").field<&PathData::map>("map");
}

}  // namespace Tamsel::Pathfinding
