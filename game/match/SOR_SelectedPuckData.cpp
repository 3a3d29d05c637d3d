/*
 * Empties the transform and the body together, so that after a clear neither is left pointing at a
 * puck without the other.
 */
#include "game/match/SOR_SelectedPuckData.h"

#include "engine/core/TypeBuilder.h"

void SOR_SelectedPuckData::Clear() {
  selectedPuck = nullptr;
  selectedPuckrRb = nullptr;
}

void SOR_SelectedPuckData::reflect(engine::TypeRegistry& r) {
  r.type<SOR_SelectedPuckData, ReadOnlySO>("SOR_SelectedPuckData")
      .field<&SOR_SelectedPuckData::selectedPuck>("selectedPuck")
      .field<&SOR_SelectedPuckData::selectedPuckrRb>("selectedPuckrRb");
}
