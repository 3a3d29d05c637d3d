// A small key-value store of ints, floats and texts, kept in one JSON file in the data folder.
// Values live in memory; the file is written only by save().
// Typed reads fall back to a default when a key is absent or holds another type; a missing or
// unreadable file loads as an empty store.
#pragma once

#include "engine/core/Result.h"
#include "engine/storage/DataFolder.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine::storage {

class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "preferences.json";

  PreferenceStore() = default;  // empty, with no file: save() fails
  explicit PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

  // The store saved in `file`. A missing file gives an empty store; a corrupt one too, with a
  // warning in the log. Never fails.
  static PreferenceStore load(std::filesystem::path file);
  // The store of the data folder (its kFileName).
  static PreferenceStore load(const DataFolder& folder);

  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getText(std::string_view key, std::string_view fallback = {}) const;

  // Setting a key replaces its value, whatever type it had.
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setText(std::string_view key, std::string value);

  bool has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
  void remove(std::string_view key);
  void clear() {
    unsaved_ = unsaved_ || !entries_.empty();
    entries_.clear();
  }
  std::size_t size() const { return entries_.size(); }

  // Whether a value changed since the store was loaded or last saved.
  bool hasUnsavedChanges() const { return unsaved_; }
  // Writes the whole store to its file, atomically, creating the folder when needed. A file that
  // could not be read at load is not written over (SaveGuard).
  Result<void> save();
  const std::filesystem::path& file() const { return file_; }

 private:
  using Entry = std::variant<std::int32_t, float, std::string>;
  template <class T>
  const T* find(std::string_view key) const;

  std::filesystem::path file_;
  std::map<std::string, Entry, std::less<>> entries_;
  bool unsaved_ = false;
};

}  // namespace engine::storage
