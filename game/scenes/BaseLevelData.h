// A level: an ordered list of stages and how it picks them. The start stage (resuming at a saved
// one), the next stage by the current stage's strategy, and an optional cap on how many stages
// one level may spawn (with limit 2 it spawns three: counter 0, 1 and 2).
//
// Generic over its stage type, which has BaseStageData's fields; the game uses LevelData.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Runtime.h"
#include "game/scenes/LevelSaveData.h"
#include "game/scenes/MapIDSettings.h"
#include "game/scenes/SavedPosition.h"
#include "game/scenes/SmartRandom.h"
#include "game/scenes/Stage.h"

#include <map>
#include <optional>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace Tamsel::Map {

template <class T>
class BaseLevelData : public engine::DataAsset {
 public:
  std::int32_t index = 0;  // position in the map's levels
  std::int32_t id = 0;
  bool isStart = false;                               // editing aid
  SpawnStrategy spawnStrategy = SpawnStrategy::none;  // for the level after this one
  std::string nextLevel;                              // editing aid
  std::int32_t smartRandomLimit = 0;  // smart-random draws before the pool is refilled
  bool loadFromRuntimeSave = false;   // keep the position saved last for the next start
  bool hasStageSpawnLimit = false;
  std::int32_t stageSpawnLimit = 0;
  std::vector<T> stages;
  std::int32_t nextLevelIndex = -1;
  std::int32_t currentStageIndex = 0;  // the start stage; -1 starts at a random one

  // Run-time.
  engine::Ref<MapIDSettings> remapSettings;  // the map's, set by the map manager
  std::optional<LevelSaveData> saveData;
  std::map<std::int32_t, std::int32_t> stageMap;  // stage id -> position
  std::vector<std::int32_t> startRandomStages;    // the full smart-random pool
  std::vector<std::int32_t> smartRandomStages;    // what is left of it
  std::int32_t spawnCounter = 0;                  // stages spawned since Initialize

  // The stage being played, or null. Points into `stages`.
  T* currentStage() const { return at(current_); }
  // Its name (empty without one); analytics reads it by name.
  std::string currentStageName() const {
    const T* stage = currentStage();
    return stage ? stage->name : std::string();
  }

  // When the level becomes current: the id map and pool (a repeated id counts once), a fresh
  // pool and counter, and the start stage.
  void Initialize();
  void Reset();
  void LoadStartStage();
  // The next stage after the current one, by its strategy; null when the level is finished.
  T* UpdateStage();
  // Jumps to the stage at `position` (null when there is none there).
  T* UpdateStage(std::int32_t position);
  bool CanSpawnStage() const { return !hasStageSpawnLimit || stageSpawnLimit >= spawnCounter; }

  // The saved stage, else the configured one; a random one when that position holds nothing.
  T* GetStartStage();
  // Null for a level without stages.
  T* GetRandomStage();
  // Without repeats until `smartRandomLimit` draws, then from a full pool again. A pool that
  // runs empty before that (a limit above the number of distinct ids) is refilled too.
  T* GetSmartRandomStage();
  // Null, with a warning, outside the stage array.
  T* GetStage(std::int32_t position);
  void ResetSmartRandomStage() { smartRandomStages = startRandomStages; }

  // The position a saved record points at: older saves (stage id 0) by their 0-based index,
  // remapped ids by their new stage id, else the stage id; 0 for an unknown id.
  std::int32_t GetStageIndexByID(const LevelSaveData& save) const;
  std::int32_t GetStageIndexByID(std::int32_t stageId) const;
  std::int32_t GetStagesSize() const { return static_cast<std::int32_t>(stages.size()); }

  // The record Save writes: this level's id and the current stage's; empty without a stage.
  std::optional<LevelSaveData> MakeSaveData() const;
  // Writes the current position to `fileName`, and keeps it as `saveData` when
  // loadFromRuntimeSave (else clears it). Without a current stage there is no position: nothing
  // is written or changed.
  void Save(const std::string& fileName);

 protected:
  T* at(std::int32_t position) const {
    return position >= 0 && position < GetStagesSize() ? const_cast<T*>(&stages[position])
                                                       : nullptr;
  }
  // Makes `stage` (a pointer into `stages`, or null) current.
  void setCurrent(const T* stage) {
    current_ = stage ? static_cast<std::int32_t>(stage - stages.data()) : -1;
  }
  std::string label() const { return "level '" + (path().empty() ? name() : path()) + "'"; }

 private:
  std::int32_t current_ = -1;
};

template <class T>
void BaseLevelData<T>::Initialize() {
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const auto position = static_cast<std::int32_t>(i);
    if (stageMap.emplace(stages[i].id, position).second) startRandomStages.push_back(position);
  }
  ResetSmartRandomStage();
  spawnCounter = 0;
  LoadStartStage();
}

template <class T>
void BaseLevelData<T>::Reset() {
  ResetSmartRandomStage();
  spawnCounter = 0;
}

template <class T>
void BaseLevelData<T>::LoadStartStage() {
  if (!CanSpawnStage()) {
    setCurrent(nullptr);
    return;
  }
  setCurrent(GetStartStage());
  ++spawnCounter;
}

template <class T>
T* BaseLevelData<T>::UpdateStage() {
  if (!CanSpawnStage()) {
    setCurrent(nullptr);
    return nullptr;
  }
  T* next = nullptr;
  if (const T* now = currentStage()) {
    switch (now->spawnStrategy) {
      case SpawnStrategy::random:
        next = GetRandomStage();
        break;
      case SpawnStrategy::order:
        next = GetStage(now->nextStageIndex);
        break;
      case SpawnStrategy::smartRandom:
        next = GetSmartRandomStage();
        break;
      default:
        break;
    }
  }
  setCurrent(next);
  ++spawnCounter;
  return next;
}

template <class T>
T* BaseLevelData<T>::UpdateStage(std::int32_t position) {
  if (!CanSpawnStage()) {
    setCurrent(nullptr);
    return nullptr;
  }
  setCurrent(GetStage(position));
  ++spawnCounter;
  return currentStage();
}

template <class T>
T* BaseLevelData<T>::GetStartStage() {
  if (currentStageIndex == -1) return GetRandomStage();
  const std::int32_t position = saveData ? GetStageIndexByID(*saveData) : currentStageIndex;
  if (T* stage = at(position)) return stage;
  return GetRandomStage();
}

template <class T>
T* BaseLevelData<T>::GetRandomStage() {
  if (stages.empty()) return nullptr;
  return at(engine::runtime().random().range(0, GetStagesSize()));
}

template <class T>
T* BaseLevelData<T>::GetSmartRandomStage() {
  const auto position = DrawSmartRandom(startRandomStages, smartRandomStages, smartRandomLimit);
  return position ? at(*position) : nullptr;
}

template <class T>
T* BaseLevelData<T>::GetStage(std::int32_t position) {
  T* stage = at(position);
  if (!stage) spdlog::warn("{}: no stage at position {} of {}", label(), position, stages.size());
  return stage;
}

template <class T>
std::int32_t BaseLevelData<T>::GetStageIndexByID(const LevelSaveData& save) const {
  return GetStageIndexByID(SavedPositionId(save, SavedAxis::Stage, remapSettings.get(), stageMap));
}

template <class T>
std::int32_t BaseLevelData<T>::GetStageIndexByID(std::int32_t stageId) const {
  auto it = stageMap.find(stageId);
  return it == stageMap.end() ? 0 : it->second;
}

template <class T>
std::optional<LevelSaveData> BaseLevelData<T>::MakeSaveData() const {
  const T* stage = currentStage();
  if (!stage) return std::nullopt;
  LevelSaveData save;
  save.levelId = id;
  save.stageId = stage->id;
  return save;
}

template <class T>
void BaseLevelData<T>::Save(const std::string& fileName) {
  std::optional<LevelSaveData> save = MakeSaveData();
  if (!save) {
    spdlog::warn("{}: no current stage, so no position to save to '{}'", label(), fileName);
    return;
  }
  saveData = loadFromRuntimeSave ? save : std::nullopt;
  WriteLevelSave(*save, fileName);
}

}  // namespace Tamsel::Map
