// One idle-style upgrade: a level from 1 to a cap, with the bonus of its table accumulated in the
// shared LevelBuffData, saved as JSON whenever a level is gained.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/core/ValueObjects.h"
#include "game/economy/LevelBuffData.h"
#include "game/economy/LevelBuffObject.h"

#include <map>
#include <string>

class LevelBuff : public engine::Component {
 public:
  Tamsel::IntOption maxLevel;
  engine::Ref<LevelBuffObject> levelBuffObject;
  engine::Ref<LevelBuffData> currLevelBuff;
  std::string saveFileName = "levelBuffInfo";
  // Each carries [buff, currLevelBuff]: OnUpdate at start and after each level gained,
  // OnMaxLevelReached at start when capped and when the cap is reached (before OnUpdate).
  engine::Ref<Tamsel::Events::EventObject> OnUpdate, OnMaxLevelReached;
  Tamsel::Events::EventAction OnMaxLevelReachedEvent, OnUpdateEvent;
  Tamsel::Events::RegisterEvent DoLoad, DoSave, DoUpdate;
  std::map<std::int32_t, LevelBuffMap> levelUpgradeMap;

  // Builds the table and loads the saved state; with nothing saved, level 1 at the start factor.
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  // Announces the state once, after every component of the scene is enabled.
  void onStart() override;

  void Load();
  void Save();
  void Load(const Objs&) { Load(); }
  void Save(const Objs&) { Save(); }
  void UpdateLevel(const Objs&) { UpdateLevel(); }
  // One level up (nothing at the cap): the factor of the new level's row if it has one, added
  // to the total; saved; then the events.
  void UpdateLevel();
  bool IsMaxLevel() const;

  static void reflect(engine::TypeRegistry& r);

 private:
  void announceMaxLevel();
  void announceUpdate();
};
