// A map: one game mode's ordered list of levels and the player's saved position in it. It picks
// the start level (resuming at the saved one), moves to the next stage or a chosen level and
// stage, and, when a level is finished, chooses the next level by that level's strategy.
//
// Generic over its level type (a BaseLevelData); the game uses MapManager.
#pragma once

#include "game/core/EventAction.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/SavedPosition.h"
#include "game/scenes/SmartRandom.h"

#include <charconv>
#include <map>
#include <string>
#include <vector>

namespace Tamsel::Map {

template <class L>
class BaseMapManager : public engine::DataAsset {
 public:
  using StageType = std::remove_pointer_t<decltype(std::declval<const L&>().currentStage())>;

  engine::Ref<MapIDSettings> remapSettings;
  std::string _mapFile = "mapInfo";  // save file of the position
  bool dontLoadFromSave = false;
  std::int32_t smartRandomLimit = 0;  // as for stages, for drawing levels
  std::vector<engine::Ref<L>> levels;
  std::int32_t currentLevelIndex = 0;  // the start level without a saved position
  Events::EventAction OnLevelLoad;     // [current level], whenever the current level is set

  // Run-time.
  engine::Ref<L> currentLevel;
  std::map<std::int32_t, std::int32_t> levelMap;  // level id -> the level's index
  std::vector<std::int32_t> startRandomStages;    // the full level pool (positions)
  std::vector<std::int32_t> smartRandomStages;    // what is left of it

  // Once per run: the id map and pool, the remaps, and the start level at its start stage
  // (both resumed from the save file unless dontLoadFromSave).
  void Init();
  void SaveMap();

  // The level's stage pool and counter start afresh, then it moves on (UpdateMap(level)).
  void StartMap(std::int32_t levelIndex);
  void StartMap(L* level);

  // The moves; each returns the current level. A finished level (no next stage) hands over to
  // the next level by its strategy, which starts at its start stage.
  L* UpdateMap();
  L* UpdateMap(std::int32_t levelIndex);
  L* UpdateMap(std::int32_t levelIndex, std::int32_t stageIndex);  // a jump; no re-initialising
  L* UpdateMap(L* level);
  L* UpdateMap(L* level, StageType* stage);

  L* GetRandomLevel();
  L* GetSmartRandomLevel();
  // Null, with a warning, outside the levels.
  L* GetLevel(std::int32_t index);
  void ResetSmartRandomStage() { smartRandomStages = startRandomStages; }

  std::int32_t GetLevelIndexByID(const LevelSaveData& save) const;
  std::int32_t GetLevelIndexByID(std::int32_t levelId) const;

  bool IsLevelLast(const L* level) const {
    return level && level->index + 1 == static_cast<std::int32_t>(levels.size());
  }
  bool IsStageLastInLevel(const L* level) const {
    const StageType* stage = level ? level->currentStage() : nullptr;
    return stage && stage->localIndex + 1 == level->GetStagesSize();
  }
  bool IsStageLast(const L* level) const { return IsLevelLast(level) && IsStageLastInLevel(level); }
  bool IsLevelLast() const { return IsLevelLast(currentLevel.get()); }
  bool IsStageLastInLevel() const { return IsStageLastInLevel(currentLevel.get()); }
  bool IsStageLast() const { return IsStageLast(currentLevel.get()); }

  // "3$12" for level 3, stage 12; the parts of such a text (0 where there is no number).
  static std::string GetStringID(std::int32_t levelId, std::int32_t stageId) {
    return MapIDSettings::Key(levelId, stageId);
  }
  static std::int32_t GetLevelID(const std::string& levelStageID);
  static std::int32_t GetStageID(const std::string& levelStageID);

 protected:
  L* at(std::int32_t position) const {
    return position >= 0 && position < static_cast<std::int32_t>(levels.size())
               ? levels[position].get()
               : nullptr;
  }
  void setCurrent(L* level) {
    currentLevel = level;
    OnLevelLoad.raise(Objs{engine::Value(level)});
  }
  std::string label() const { return "map '" + (path().empty() ? name() : path()) + "'"; }

 private:
  static std::int32_t parseId(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
  }
};

template <class L>
void BaseMapManager<L>::Init() {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const L* level = levels[i].get();
    if (!level) {
      spdlog::warn("{}: level {} is not set", label(), i);
      continue;
    }
    if (levelMap.emplace(level->id, level->index).second)
      startRandomStages.push_back(static_cast<std::int32_t>(i));
  }
  ResetSmartRandomStage();
  if (remapSettings) remapSettings->Init();

  std::optional<LevelSaveData> saved;
  std::int32_t position = currentLevelIndex;
  if (LevelSaveData record; !dontLoadFromSave && ReadLevelSave(_mapFile, record)) {
    saved = record;
    position = GetLevelIndexByID(record);
  }
  L* level = at(position);
  if (!level) level = GetRandomLevel();
  if (!level) {
    spdlog::warn("{}: no level to start at", label());
    currentLevel = nullptr;
    return;
  }
  level->remapSettings = remapSettings;
  level->saveData = saved;
  currentLevel = level;
  level->Initialize();
  OnLevelLoad.raise(Objs{engine::Value(level)});
}

template <class L>
void BaseMapManager<L>::SaveMap() {
  if (L* level = currentLevel.get()) level->Save(_mapFile);
}

template <class L>
void BaseMapManager<L>::StartMap(std::int32_t levelIndex) {
  StartMap(GetLevel(levelIndex));
}

template <class L>
void BaseMapManager<L>::StartMap(L* level) {
  if (!level) return;
  level->Reset();
  UpdateMap(level);
}

template <class L>
L* BaseMapManager<L>::UpdateMap() {
  return UpdateMap(currentLevel.get());
}

template <class L>
L* BaseMapManager<L>::UpdateMap(std::int32_t levelIndex) {
  L* level = GetLevel(levelIndex);
  return level ? UpdateMap(level) : currentLevel.get();
}

template <class L>
L* BaseMapManager<L>::UpdateMap(std::int32_t levelIndex, std::int32_t stageIndex) {
  L* level = GetLevel(levelIndex);
  return level ? UpdateMap(level, level->UpdateStage(stageIndex)) : currentLevel.get();
}

template <class L>
L* BaseMapManager<L>::UpdateMap(L* level) {
  if (!level) {
    spdlog::warn("{}: no level to move on from", label());
    return currentLevel.get();
  }
  return UpdateMap(level, level->UpdateStage());
}

template <class L>
L* BaseMapManager<L>::UpdateMap(L* level, StageType* stage) {
  if (!level) return currentLevel.get();
  if (!stage) {
    L* next = level;
    switch (level->spawnStrategy) {
      case SpawnStrategy::random:
        next = GetRandomLevel();
        break;
      case SpawnStrategy::smartRandom:
        next = GetSmartRandomLevel();
        break;
      case SpawnStrategy::order:
        next = GetLevel(level->nextLevelIndex);
        break;
      default:
        break;
    }
    // A next level that is not there (a bad nextLevelIndex) plays this one again.
    level = next ? next : level;
    level->Initialize();
  }
  setCurrent(level);
  return level;
}

template <class L>
L* BaseMapManager<L>::GetRandomLevel() {
  if (levels.empty()) return nullptr;
  return at(engine::runtime().random().range(0, static_cast<int>(levels.size())));
}

template <class L>
L* BaseMapManager<L>::GetSmartRandomLevel() {
  const auto position = DrawSmartRandom(startRandomStages, smartRandomStages, smartRandomLimit);
  return position ? at(*position) : nullptr;
}

template <class L>
L* BaseMapManager<L>::GetLevel(std::int32_t index) {
  L* level = at(index);
  if (!level) spdlog::warn("{}: no level at position {} of {}", label(), index, levels.size());
  return level;
}

template <class L>
std::int32_t BaseMapManager<L>::GetLevelIndexByID(const LevelSaveData& save) const {
  return GetLevelIndexByID(SavedPositionId(save, SavedAxis::Level, remapSettings.get(), levelMap));
}

template <class L>
std::int32_t BaseMapManager<L>::GetLevelIndexByID(std::int32_t levelId) const {
  auto it = levelMap.find(levelId);
  return it == levelMap.end() ? 0 : it->second;
}

template <class L>
std::int32_t BaseMapManager<L>::GetLevelID(const std::string& levelStageID) {
  return parseId(std::string_view(levelStageID).substr(0, levelStageID.find('$')));
}

template <class L>
std::int32_t BaseMapManager<L>::GetStageID(const std::string& levelStageID) {
  const auto dollar = levelStageID.find('$');
  return dollar == std::string::npos ? 0
                                     : parseId(std::string_view(levelStageID).substr(dollar + 1));
}

}  // namespace Tamsel::Map
