#include "game/match/GamePreferences.h"

#include "engine/storage/DataFolder.h"

#include <optional>

namespace {
std::optional<engine::storage::PreferenceStore> loaded;
std::filesystem::path loadedFrom;  // the data folder `loaded` was read from
}  // namespace

engine::storage::PreferenceStore& GamePreferences::store() {
  const engine::storage::DataFolder folder = engine::storage::dataFolder();
  if (!loaded || loadedFrom != folder.root()) {
    loaded = engine::storage::PreferenceStore::load(folder);
    loadedFrom = folder.root();
  }
  return *loaded;
}

bool GamePreferences::save() {
  if (!loaded || !loaded->hasUnsavedChanges()) return true;
  return bool(loaded->save());  // a failure is logged once per run by the save guard
}

void GamePreferences::reset() {
  loaded.reset();
  loadedFrom.clear();
}
