/*
 * Moves the position within the configured maps and asks for the scene of the stage reached. Init
 * has to run first: it reads the spawn counter and builds the name index through which every
 * configuration is found. The Update methods move the current map and save it where configured.
 * LoadLevel builds the scene path, sends it out through OnLoadScene and raises the counter. When
 * that scene arrives, SceneLoaded makes it active and announces OnMapLoaded.
 */
#include "game/scenes/MapLoader.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Saturating.h"
#include "game/persistence/SaveUtility.h"
#include "game/scenes/EngineScenes.h"

#include <spdlog/spdlog.h>

namespace Tamsel::Map {

void MapLoader::onEnable() {
  // The callback holds a reference it can test, not a bare `this`, so a loader that is gone by
  // then is skipped.
  const engine::Ref<MapLoader> self(this);
  loadedToken_ = engine::runtime().scenes().sceneLoaded.connect(
      [self](engine::Scene& scene, engine::LoadMode mode) {
        if (MapLoader* loader = self.get()) loader->SceneLoaded(scene, mode);
      });
}

void MapLoader::onDisable() {
  engine::runtime().scenes().sceneLoaded.disconnect(loadedToken_);
  loadedToken_ = 0;
}

void MapLoader::Init() {
  Load();
  // Cleared so that Init can run again without each map being reported as configured twice.
  mapConfigMap.clear();
  for (std::size_t i = 0; i < mapConfigs.size(); ++i) {
    MapConfig& config = mapConfigs[i];
    MapManager* map = config.map.get();
    if (!map) {
      spdlog::warn("map loader '{}': map configuration {} has no map", path(), i);
      continue;
    }
    // The index stores positions in mapConfigs, not pointers, so reordering or removing entries
    // calls for a new Init.
    if (!mapConfigMap.emplace(map->name(), i).second) {
      spdlog::warn("map loader '{}': map '{}' is configured twice; the first configuration counts",
                   path(), map->name());
      continue;
    }
    // Reached only for the configuration that counts; an entry without a map or with a repeated
    // name is neither initialised nor made current.
    map->Init();
    // Without a default, currentMap keeps the value it had before.
    if (config.isDefault) currentMap = map;
  }
}

void MapLoader::Load() {
  std::int32_t count = 0;
  // A missing or unreadable file, as on a first run, starts the counter at 0.
  if (!Utility::SaveUtility::LoadFromBinaryFormatter(saveFile, count)) count = 0;
  if (count < 0) {
    spdlog::warn("map loader '{}': a negative spawn counter ({}) in '{}.dat' reads as 0", path(),
                 count, saveFile);
    count = 0;
  }
  spawnCounter.setValue(count);
}

void MapLoader::Save() {
  // A failure is logged once per run by the save guard.
  Utility::SaveUtility::SaveAsBinaryFormatter(spawnCounter.value(), saveFile);
}

void MapLoader::StartMap() {
  if (currentMap) StartMap(currentMap->currentLevel.get());
}

void MapLoader::StartMap(LevelData* level) {
  // Only the index is passed on, so it is looked up in the current map, whichever map `level` came
  // from.
  if (currentMap && level) currentMap->StartMap(level->index);
}

void MapLoader::StartMap(std::int32_t levelIndex) {
  if (currentMap) currentMap->StartMap(levelIndex);
}

const MapConfig* MapLoader::GetMapConfig(const std::string& name) const {
  auto it = mapConfigMap.find(name);
  // The pointer leads into mapConfigs and holds only while that list is unchanged.
  return it == mapConfigMap.end() ? nullptr : &mapConfigs[it->second];
}

const MapConfig* MapLoader::currentConfig() const {
  // Goes by the map's name, so a current map that is in no configuration gives null.
  return currentMap ? GetMapConfig(currentMap->name()) : nullptr;
}

// An unknown name leaves the current map as it was.
bool MapLoader::SetMapConfig(const std::string& name) {
  const MapConfig* config = GetMapConfig(name);
  if (!config) {
    spdlog::warn("map loader '{}': no map '{}'", path(), name);
    return false;
  }
  currentMap = config->map;
  return true;
}

// Shared by the Update overloads: applies the move `m` to the current map, saves the position if
// the configuration asks for it, and returns what the move returned, null included.
template <class Move>
LevelData* MapLoader::move(Move&& m) {
  MapManager* map = currentMap.get();
  if (!map) {
    spdlog::warn("map loader '{}': no current map to move", path());
    return nullptr;
  }
  LevelData* level = m(*map);
  // Saved after the move, so the file holds the new position. A map without a configuration is
  // moved but not saved.
  if (const MapConfig* config = currentConfig(); config && config->saveMap) map->SaveMap();
  return level;
}

LevelData* MapLoader::Update() {
  return move([](MapManager& map) { return map.UpdateMap(); });
}

LevelData* MapLoader::Update(std::int32_t levelIndex) {
  return move([&](MapManager& map) { return map.UpdateMap(levelIndex); });
}

LevelData* MapLoader::Update(std::int32_t levelIndex, std::int32_t stageIndex) {
  return move([&](MapManager& map) { return map.UpdateMap(levelIndex, stageIndex); });
}

LevelData* MapLoader::Update(const std::string& mapName, std::int32_t levelIndex,
                             std::int32_t stageIndex) {
  // Stopping here keeps an unknown name from moving the previous map. On success the named map
  // stays current afterwards.
  if (!SetMapConfig(mapName)) return nullptr;
  return Update(levelIndex, stageIndex);
}

LevelData* MapLoader::UpdateWithSceneLoad() {
  LevelData* level = Update();
  // Without a level from the move no scene is asked for and the counter stays as it is.
  return level ? LoadLevel(level) : nullptr;
}

LevelData* MapLoader::LoadLevel() {
  return LoadLevel(currentMap ? currentMap->currentLevel.get() : nullptr);
}

LevelData* MapLoader::LoadLevel(LevelData* level) {
  const MapConfig* config = currentConfig();
  const Stage* stage = level ? level->currentStage() : nullptr;
  if (!config || !stage) {
    spdlog::warn("map loader '{}': no {} to load", path(),
                 !config ? "current map" : "current stage");
    // Returns the current level although nothing was loaded, so a result that is not null is no
    // proof of a load.
    return currentMap ? currentMap->currentLevel.get() : nullptr;
  }
  // Prefix "Game/", level "Forest" and stage "Stage2" give "Game/Forest/Stage2", a path below the
  // scenes folder.
  const std::string scenePath = config->mapPrefix + level->name() + "/" + stage->name;
  // Receivers read the list by position: scene path, load mode, parent scene, scene type as a
  // number, queue limit.
  if (OnLoadScene) {
    // Always additive: the stage scene goes under its parent scene.
    OnLoadScene->Invoke(Objs{scenePath, std::int32_t{1}, config->parentScene,
                             static_cast<std::int32_t>(config->sceneType), config->sceneLimit});
  }
  // Counts loads asked for, not scenes that arrived. Saturating keeps 2147483647 where it is;
  // wrapping would make it negative, which Load reads as 0.
  spawnCounter.setValue(engine::saturatingAdd(spawnCounter.value(), 1));
  // Saved before OnMapLoad, so the file already holds the number the listeners receive.
  Save();
  if (OnMapLoad) OnMapLoad->Invoke(Objs{engine::Value(currentMap), spawnCounter.value()});
  // Read again instead of returning `level`, as a listener may have moved the map in the meantime.
  return currentMap ? currentMap->currentLevel.get() : nullptr;
}

std::optional<std::string> MapLoader::GetScenePath() const {
  // Gives the prefix alone, without level or stage. No value means no configuration, which an
  // empty prefix does not.
  if (const MapConfig* c = currentConfig()) return c->mapPrefix;
  return std::nullopt;
}
std::optional<std::string> MapLoader::GetScenePath(const std::string& name) const {
  if (const MapConfig* c = GetMapConfig(name)) return c->mapPrefix;
  return std::nullopt;
}
std::optional<std::string> MapLoader::GetParentScene() const {
  if (const MapConfig* c = currentConfig()) return c->parentScene;
  return std::nullopt;
}
std::optional<std::string> MapLoader::GetParentScene(const std::string& name) const {
  if (const MapConfig* c = GetMapConfig(name)) return c->parentScene;
  return std::nullopt;
}

void MapLoader::SceneLoaded(engine::Scene& scene, engine::LoadMode) {
  // Only the current stage's scene counts: a menu or parent scene arriving is no map load.
  const LevelData* level = currentMap ? currentMap->currentLevel.get() : nullptr;
  const Stage* stage = level ? level->currentStage() : nullptr;
  // Only the last element of the scene's path is compared with the stage name; the level folder
  // takes no part.
  if (!stage || SceneManagement::EngineScenes::NameOf(scene) != stage->name) return;
  // Made active before the announcement, so listeners of OnMapLoaded already find the stage scene
  // active.
  engine::runtime().scenes().setActive(scene);
  if (OnMapLoaded) OnMapLoaded->Invoke(Objs{engine::Value(currentMap), spawnCounter.value()});
}

void MapConfig::reflect(engine::TypeRegistry& r) {
  r.type<MapConfig>("Tamsel.Map.MapConfig")
      .field<&MapConfig::map>("map")
      .field<&MapConfig::isDefault>("isDefault")
      .field<&MapConfig::sceneType>("sceneType")
      .field<&MapConfig::sceneLimit>("sceneLimit")
      .field<&MapConfig::saveMap>("saveMap")
      .field<&MapConfig::parentScene>("parentScene")
      .field<&MapConfig::mapPrefix>("mapPrefix");
}

void MapLoader::reflect(engine::TypeRegistry& r) {
  using Self = MapLoader;
  // The casts pick one overload each. StartMap is entered twice, without arguments and with a
  // level index; the overloads that take a LevelData are not entered.
  r.type<Self, engine::DataAsset>("Tamsel.Map.MapLoader")
      .field<&Self::saveFile>("saveFile")
      .field<&Self::mapConfigs>("mapConfigs")
      .field<&Self::OnMapLoad>("OnMapLoad")
      .field<&Self::OnMapLoaded>("OnMapLoaded")
      .field<&Self::OnLoadScene>("OnLoadScene")
      .field<&Self::spawnCounter>("spawnCounter")
      .operation<&Self::UpdateWithoutReturn>("UpdateWithoutReturn")
      .operation<&Self::UpdateWithSceneLoad>("UpdateWithSceneLoad")
      .operation<static_cast<LevelData* (Self::*)()>(&Self::LoadLevel)>("LoadLevel")
      .operation<static_cast<void (Self::*)()>(&Self::StartMap)>("StartMap")
      .operation<static_cast<void (Self::*)(std::int32_t)>(&Self::StartMap)>("StartMap")
      .operation<&Self::SetMapConfig>("SetMapConfig")
      .operation<&Self::Save>("Save");
}

}  // namespace Tamsel::Map
