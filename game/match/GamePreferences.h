#pragma once

#include "engine/storage/PreferenceStore.h"

// The game's key-value preference store: one file in the data folder, shared by everything that
// keeps preference entries. Loaded on first use and loaded again when the data folder changes
// (the app sets it once at start-up; tests point it at a folder of their own).
class GamePreferences {
 public:
  static engine::storage::PreferenceStore& store();
  // Writes the whole store to its file when a value changed since it was loaded or last written.
  // A failure is logged; the values stay in memory.
  static bool save();
  // Drops the loaded store, so the next use reads the file again.
  static void reset();
};
