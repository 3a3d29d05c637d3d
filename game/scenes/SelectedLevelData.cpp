/*
 * Opens the level selection to access by name. The indices and numbers are exposed through their
 * getters, and only the index setters are operations, so a change made by name keeps each number
 * at index + 1. Set and the number setters are for C++ callers.
 */
#include "game/scenes/SelectedLevelData.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Map {

void SelectedLevelData::reflect(engine::TypeRegistry& r) {
  using Self = SelectedLevelData;
  r.type<Self, engine::DataAsset>("Tamsel.Map.SelectedLevelData")
      .field<&Self::gameMode>("gameMode")
      .property<&Self::localLevelIndex>("localLevelIndex")
      .property<&Self::stageIndex>("stageIndex")
      .property<&Self::localStageIndex>("localStageIndex")
      .property<&Self::levelNumber>("levelNumber")
      .property<&Self::stageNumber>("stageNumber")
      .property<&Self::localStageNumber>("localStageNumber")
      .operation<&Self::SetGameMode>("SetGameMode")
      .operation<&Self::SetLocalLevelIndex>("SetLocalLevelIndex")
      .operation<&Self::SetStageIndex>("SetStageIndex")
      .operation<&Self::SetLocalStageIndex>("SetLocalStageIndex");
}

}  // namespace Tamsel::Map
