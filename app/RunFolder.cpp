#include "app/RunFolder.h"

#include "engine/storage/DataFolder.h"

#include <unistd.h>

namespace fs = std::filesystem;

RunFolder::RunFolder(const std::string& given) {
  if (!given.empty()) return;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return;
  // A name never used before in this process: what is cached per folder (the preference
  // store) must not outlive the folder's removal.
  static int runs = 0;
  for (int tries = 0; tries < 1000 && temporary_.empty(); ++tries) {
    fs::path candidate =
        base / ("gapshot-sim-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    if (fs::create_directory(candidate, ec)) temporary_ = candidate;
  }
  if (!temporary_.empty()) engine::storage::setDataFolder(engine::storage::DataFolder(temporary_));
}

RunFolder::~RunFolder() {
  if (temporary_.empty()) return;
  std::error_code ec;
  fs::remove_all(temporary_, ec);
  engine::storage::resetDataFolder();
}
