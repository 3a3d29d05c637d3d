// Every map of the game with its scene settings: knows the current map, moves it (saving the
// position when its configuration says so), turns its current stage into a load request for the
// scene controller, reports when that stage's scene has loaded, and counts every stage load in a
// saved spawn counter.
//
// Events: OnLoadScene [stage path, 1 (additive), parent scene, scene type, scene limit];
// OnMapLoad and OnMapLoaded [current map, spawn counter].
#pragma once

#include "engine/core/SceneManager.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "game/scenes/MapConfig.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Tamsel::Map {

class MapLoader : public engine::DataAsset {
 public:
  std::string saveFile;  // save file of the spawn counter
  std::vector<MapConfig> mapConfigs;
  engine::Ref<Events::EventObject> OnMapLoad;
  engine::Ref<Events::EventObject> OnMapLoaded;
  engine::Ref<Events::EventObject> OnLoadScene;
  IntOption spawnCounter;  // stage loads over all runs

  // Run-time.
  engine::Ref<MapManager> currentMap;
  std::map<std::string, std::size_t> mapConfigMap;  // map asset name -> position in mapConfigs

  // While enabled (loaded, for the whole run) it hears the engine's scene-loaded notice.
  void onEnable() override;
  void onDisable() override;

  // Once per run: the spawn counter, every map's Init, the default map.
  void Init();
  void Load();
  void Save();

  // These move without saving.
  void StartMap();
  void StartMap(LevelData* level);
  void StartMap(std::int32_t levelIndex);

  // Moves the current map and saves it when its configuration has saveMap; the current level,
  // or null when there is no current map (or no map of that name).
  LevelData* Update();
  LevelData* Update(std::int32_t levelIndex);
  LevelData* Update(std::int32_t levelIndex, std::int32_t stageIndex);
  LevelData* Update(const std::string& mapName, std::int32_t levelIndex, std::int32_t stageIndex);
  LevelData* UpdateWithSceneLoad();
  void UpdateWithoutReturn() { Update(); }

  // Null for a name without a configuration.
  const MapConfig* GetMapConfig(const std::string& name) const;
  // Makes the map of that name current; a name without a configuration changes nothing.
  bool SetMapConfig(const std::string& name);

  // Asks for the level's current stage scene, counts and saves the load, and raises OnMapLoad.
  LevelData* LoadLevel();
  LevelData* LoadLevel(LevelData* level);

  // The named (or current) map's configuration values; empty without one.
  std::optional<std::string> GetScenePath() const;
  std::optional<std::string> GetScenePath(const std::string& name) const;
  std::optional<std::string> GetParentScene() const;
  std::optional<std::string> GetParentScene(const std::string& name) const;

  void SceneLoaded(engine::Scene& scene, engine::LoadMode mode);

  static void reflect(engine::TypeRegistry& r);

 private:
  const MapConfig* currentConfig() const;
  template <class Move>
  LevelData* move(Move&& m);

  std::uint64_t loadedToken_ = 0;
};

}  // namespace Tamsel::Map
