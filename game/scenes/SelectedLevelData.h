// The level the player chose on the level-selection screen, carried into the game start. Each
// index comes with its number shown to the player (index + 1).
#pragma once

#include "engine/core/DataAsset.h"

#include <string>

namespace Tamsel::Map {

// An index setter writes both halves of its pair, a number setter only the number. To show a
// number other than index + 1, set the index first and the number after it.
class SelectedLevelData : public engine::DataAsset {
 public:
  std::string gameMode;  // a map asset name

  std::int32_t localLevelIndex() const { return localLevelIndex_; }
  std::int32_t stageIndex() const { return stageIndex_; }
  std::int32_t localStageIndex() const { return localStageIndex_; }
  std::int32_t levelNumber() const { return levelNumber_; }
  std::int32_t stageNumber() const { return stageNumber_; }
  std::int32_t localStageNumber() const { return localStageNumber_; }

  void SetGameMode(const std::string& mode) { gameMode = mode; }
  // Pairs with levelNumber_, which has no "local" in its name: index 4 gives number 5. The index
  // must be below INT32_MAX, or the addition overflows.
  void SetLocalLevelIndex(std::int32_t index) {
    localLevelIndex_ = index;
    levelNumber_ = index + 1;
  }
  void SetStageIndex(std::int32_t index) {
    stageIndex_ = index;
    stageNumber_ = index + 1;
  }
  void SetLocalStageIndex(std::int32_t index) {
    localStageIndex_ = index;
    localStageNumber_ = index + 1;
  }
  // Leaves localLevelIndex_ alone; the next SetLocalLevelIndex or Set overwrites the number.
  void SetLevelNumber(std::int32_t number) { levelNumber_ = number; }
  void SetStageNumber(std::int32_t number) { stageNumber_ = number; }
  void SetLocalStageNumber(std::int32_t number) { localStageNumber_ = number; }

  // Goes through the index setters so the numbers follow: 2, 7 and 1 give 3, 8 and 2.
  void Set(const std::string& mode, std::int32_t localLevel, std::int32_t stage,
           std::int32_t localStage) {
    gameMode = mode;
    SetLocalLevelIndex(localLevel);
    SetStageIndex(stage);
    SetLocalStageIndex(localStage);
  }

  static void reflect(engine::TypeRegistry& r);

 private:
  std::int32_t localLevelIndex_ = 0;
  std::int32_t stageIndex_ = 0;
  std::int32_t localStageIndex_ = 0;
  // Stays 0, not index + 1, until a setter runs.
  std::int32_t levelNumber_ = 0;
  std::int32_t stageNumber_ = 0;
  std::int32_t localStageNumber_ = 0;
};

}  // namespace Tamsel::Map
