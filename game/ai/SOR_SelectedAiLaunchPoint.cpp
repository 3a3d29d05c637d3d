/*
 * Registers the launch point asset under ReadOnlySO, with its transform as a field.
 */
#include "game/ai/SOR_SelectedAiLaunchPoint.h"

#include "engine/core/TypeBuilder.h"

void SOR_SelectedAiLaunchPoint::reflect(engine::TypeRegistry& r) {
  r.type<SOR_SelectedAiLaunchPoint, ReadOnlySO>("SOR_SelectedAiLaunchPoint")
      .field<&SOR_SelectedAiLaunchPoint::transform>("transform");
}
