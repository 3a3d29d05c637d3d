// The per-user folder the game keeps its files in across runs: $XDG_DATA_HOME/gapshot, else
// ~/.local/share/gapshot, or the folder given with --data-dir. Created when first needed.
#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string_view>

namespace engine::storage {

class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
  // From the environment: XDG_DATA_HOME when it is an absolute path, else HOME (or the user's
  // home in the password database) + /.local/share, then /gapshot.
  static DataFolder fromEnvironment();

  const std::filesystem::path& root() const { return root_; }
  // root/name for a plain file name; refuses names that are empty or would leave the folder.
  Result<std::filesystem::path> file(std::string_view name) const;
  // Creates the folder and its parents when missing.
  Result<void> create() const;
  // create(), then file(name): where a save goes.
  Result<std::filesystem::path> prepareFile(std::string_view name) const;

 private:
  std::filesystem::path root_;
};

// The folder the game uses. The app sets it once at start-up (from --data-dir) before anything
// is loaded or saved; until then it is DataFolder::fromEnvironment().
DataFolder dataFolder();
void setDataFolder(DataFolder folder);
void resetDataFolder();

}  // namespace engine::storage
