/*
 * Works out the per-user folder, checks file names for it and holds the process-wide choice. The
 * first dataFolder() call stores the environment's answer unless setDataFolder() came before, and
 * later environment changes are not seen until resetDataFolder(). Callers get a copy, made under
 * the mutex, so a later change does not touch folders already handed out.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <fmt/format.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace engine::storage {
namespace {

constexpr std::string_view kAppFolder = "gapshot";

std::filesystem::path homeFolder() {
  // An empty HOME counts as unset, so the password database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  std::error_code ignored;  // no home at all: stay beside the process
  return std::filesystem::current_path(ignored);
}

std::mutex& folderMutex() {
  static std::mutex mutex;
  return mutex;
}
std::optional<DataFolder>& chosenFolder() {
  static std::optional<DataFolder> folder;
  return folder;
}

}  // namespace

DataFolder DataFolder::fromEnvironment() {
  // The XDG rules ignore relative paths in XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return DataFolder(std::filesystem::path(xdg) / kAppFolder);
  }
  return DataFolder(homeFolder() / ".local" / "share" / kAppFolder);
}

Result<std::filesystem::path> DataFolder::file(std::string_view name) const {
  // The name must be one path component: "a/b" is refused, and so is an embedded NUL, where a C
  // path string would end early.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return Error{fmt::format("'{}' is not a plain file name", name)};
  }
  return root_ / name;
}

Result<void> DataFolder::create() const {
  std::error_code error;
  std::filesystem::create_directories(root_, error);
  // create_directories() also returns false for a folder that exists, so the error code decides,
  // not the return value.
  if (error) {
    return Error{
        fmt::format("cannot create the data folder '{}': {}", root_.string(), error.message())};
  }
  return {};
}

Result<std::filesystem::path> DataFolder::prepareFile(std::string_view name) const {
  auto path = file(name);
  // A bad name returns before create(), so it leaves no folder behind.
  if (!path) return path;
  if (auto created = create(); !created) return std::move(created).takeError();
  return path;
}

DataFolder dataFolder() {
  std::lock_guard lock(folderMutex());
  if (!chosenFolder()) chosenFolder() = DataFolder::fromEnvironment();
  return *chosenFolder();
}

void setDataFolder(DataFolder folder) {
  std::lock_guard lock(folderMutex());
  chosenFolder() = std::move(folder);
}

void resetDataFolder() {
  std::lock_guard lock(folderMutex());
  chosenFolder().reset();
}

}  // namespace engine::storage
