/*
 * Registers the marker types, so the type registry knows their fields; BallMarker names Marker as
 * its base and therefore lists only the velocity it adds.
 */
#include "game/simulation/Marker.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

namespace Tamsel::Simulation {

void Marker::reflect(engine::TypeRegistry& r) {
  r.type<Marker>("Tamsel.Simulation.Marker")
      .field<&Marker::index>("index")
      .field<&Marker::point>("point")
      .field<&Marker::direction>("direction")
      .field<&Marker::displacement>("displacement")
      .field<&Marker::time>("time");
}

void BallMarker::reflect(engine::TypeRegistry& r) {
  r.type<BallMarker, Marker>("Tamsel.Simulation.BallMarker")
      .field<&BallMarker::velocity>("velocity");
}

}  // namespace Tamsel::Simulation
