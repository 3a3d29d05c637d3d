/*
 * Raises an upgrade's level and adds up its bonus in the shared LevelBuffData. At creation the
 * table becomes a map by level and the saved state is loaded; onStart then announces that state,
 * and each later UpdateLevel raises the level, saves and announces again. Load changes the data
 * without raising an event, so listeners hear of it only with the next announcement.
 */
#include "game/economy/LevelBuff.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

void LevelBuff::onCreate() {
  levelUpgradeMap.clear();
  if (LevelBuffObject* table = levelBuffObject.get()) {
    for (const LevelBuffMap& row : table->upgrades) {
      // The start factor has to be in place before Load runs, since Load uses it as the total when
      // nothing is saved.
      if (row.isStart && currLevelBuff) currLevelBuff->bonusFactor = row.bonusFactor;
      // If two rows share a level, the later one wins.
      levelUpgradeMap[row.level] = row;
    }
  }
  Load();
}

void LevelBuff::onEnable() {
  DoLoad.Register(this, "Load");
  DoSave.Register(this, "Save");
  DoUpdate.Register(this, "UpdateLevel");
}

void LevelBuff::onDisable() {
  DoLoad.Unregister();
  DoSave.Unregister();
  DoUpdate.Unregister();
}

void LevelBuff::onStart() {
  if (IsMaxLevel()) announceMaxLevel();
  announceUpdate();
}

void LevelBuff::Load() {
  LevelBuffData* data = currLevelBuff.get();
  if (!data) return;
  if (!Tamsel::Utility::SaveUtility::LoadFromJson(saveFileName, *data)) {
    data->level = 1;
    data->totalBonusFactor = data->bonusFactor;
  }
}

void LevelBuff::Save() {
  if (currLevelBuff) Tamsel::Utility::SaveUtility::SaveAsJson(*currLevelBuff, saveFileName);
}

bool LevelBuff::IsMaxLevel() const {
  return currLevelBuff && currLevelBuff->level >= maxLevel.value();
}

// Adds one level's bonus to the total. Say the start factor is 0.1 and the only further row is
// level 3 with 0.2: the total is 0.1 at level 1, 0.2 at level 2, where the old factor stays, and
// 0.4 at level 3.
void LevelBuff::UpdateLevel() {
  LevelBuffData* data = currLevelBuff.get();
  if (!data || IsMaxLevel()) return;
  ++data->level;
  if (auto row = levelUpgradeMap.find(data->level); row != levelUpgradeMap.end())
    data->bonusFactor = row->second.bonusFactor;
  data->totalBonusFactor += data->bonusFactor;
  // Saving comes before the events, so a listener that triggers Load does not bring back the
  // previous level.
  Save();
  if (IsMaxLevel()) announceMaxLevel();
  announceUpdate();
}

void LevelBuff::announceMaxLevel() {
  const Objs args{engine::Value(this), engine::Value(currLevelBuff)};
  if (OnMaxLevelReached) OnMaxLevelReached->Invoke(args);
  OnMaxLevelReachedEvent.raise(args);
}

void LevelBuff::announceUpdate() {
  const Objs args{engine::Value(this), engine::Value(currLevelBuff)};
  if (OnUpdate) OnUpdate->Invoke(args);
  OnUpdateEvent.raise(args);
}

void LevelBuff::reflect(engine::TypeRegistry& r) {
  using Self = LevelBuff;
  using Now = void (Self::*)();
  using ByList = void (Self::*)(const Objs&);
  // The casts choose between the two overloads of each name: handlers take the event's list,
  // operations take nothing.
  r.type<Self, engine::Component>("LevelBuff")
      .field<&Self::maxLevel>("maxLevel")
      .field<&Self::levelBuffObject>("levelBuffObject")
      .field<&Self::currLevelBuff>("currLevelBuff")
      .field<&Self::saveFileName>("saveFileName")
      .field<&Self::OnUpdate>("OnUpdate")
      .field<&Self::OnMaxLevelReached>("OnMaxLevelReached")
      .field<&Self::DoLoad>("DoLoad")
      .field<&Self::DoSave>("DoSave")
      .field<&Self::DoUpdate>("DoUpdate")
      .event<&Self::OnMaxLevelReachedEvent>("OnMaxLevelReachedEvent")
      .event<&Self::OnUpdateEvent>("OnUpdateEvent")
      .handler<static_cast<ByList>(&Self::Load)>("Load")
      .handler<static_cast<ByList>(&Self::Save)>("Save")
      .handler<static_cast<ByList>(&Self::UpdateLevel)>("UpdateLevel")
      .operation<static_cast<Now>(&Self::Load)>("Load")
      .operation<static_cast<Now>(&Self::Save)>("Save")
      .operation<static_cast<Now>(&Self::UpdateLevel)>("UpdateLevel");
}
