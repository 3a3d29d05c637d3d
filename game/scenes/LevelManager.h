// A level's own state machine and the components that follow its announcements.
//
// LevelManager owns nothing: the StateManager and the level states sit on one scene object and
// are content; the manager only points the states at that machine and at the map loader.
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/core/StateManager.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/MapLoader.h"

#include <vector>

namespace Map {

class LevelObject;

class LevelManager : public engine::Component {
 public:
  engine::Ref<Tamsel::State::StateManager> state;
  std::vector<engine::Ref<LevelObject>> levelObjects;

  // Taken from the GameManager each time the component is enabled; without a GameManager the
  // last value stays (tests and tools set it with SetMapLoader).
  ::Tamsel::Map::MapLoader* mapLoader() const { return mapLoader_.get(); }
  void SetMapLoader(::Tamsel::Map::MapLoader* loader) { mapLoader_ = loader; }
  // The map loader's current level; null when any link of the chain is missing.
  ::Tamsel::Map::LevelData* currentLevel() const;

  void onEnable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Ref<::Tamsel::Map::MapLoader> mapLoader_;
};

// Follows the five level announcements; a subclass overrides the hooks it needs.
class LevelObject : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent LevelStart;
  Tamsel::Events::RegisterEvent LevelPlay;
  Tamsel::Events::RegisterEvent LevelComplete;
  Tamsel::Events::RegisterEvent LevelFail;
  Tamsel::Events::RegisterEvent LevelEnd;

  void onCreate() override;
  void onDestroy() override;

  // Each takes a level state's enter list; element 1 is the level (may be null).
  void DoLevelStart(const Objs& objs) { OnLevelStart(levelOf(objs)); }
  void DoLevelPlay(const Objs& objs) { OnLevelPlay(levelOf(objs)); }
  void DoLevelComplete(const Objs& objs) { OnLevelComplete(levelOf(objs)); }
  void DoLevelFail(const Objs& objs) { OnLevelFail(levelOf(objs)); }
  void DoLevelEnd(const Objs& objs) { OnLevelEnd(levelOf(objs)); }

  virtual void OnLevelStart(::Tamsel::Map::LevelData* /*level*/) {}
  virtual void OnLevelPlay(::Tamsel::Map::LevelData* /*level*/) {}
  virtual void OnLevelComplete(::Tamsel::Map::LevelData* /*level*/) {}
  virtual void OnLevelFail(::Tamsel::Map::LevelData* /*level*/) {}
  virtual void OnLevelEnd(::Tamsel::Map::LevelData* /*level*/) {}

  static void reflect(engine::TypeRegistry& r);

 private:
  static ::Tamsel::Map::LevelData* levelOf(const Objs& objs) {
    return objs.object<::Tamsel::Map::LevelData>(1);
  }
};

}  // namespace Map
