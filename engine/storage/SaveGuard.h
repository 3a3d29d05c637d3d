// Reads and writes of the player's save files that never lose the only copy of their progress.
// A file whose bytes cannot be decoded, or an entry that is no file, is moved aside
// (NAME.bad-<time>) before its owner falls back to a default and saves again; a file that cannot
// be read (no permission, an I/O error) or cannot be moved stays where it is and is never written
// over in this run. A failed write is
// logged once per file and run, however often the owner tries again.
#pragma once

#include "engine/core/Result.h"
#include "engine/storage/Files.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace engine::storage {

class SaveGuard {
 public:
  // The bytes of a save file. Fails for a missing or empty file (nothing to keep), and for one
  // that cannot be read, which is protected (or, when it is no regular file, moved aside) first.
  Result<std::vector<std::uint8_t>> read(const std::filesystem::path& file,
                                         std::size_t maxBytes = kMaxReadBytes);
  // For a file whose bytes were read but could not be decoded into what its owner expects:
  // moves it aside (or, when that fails, protects it) and logs one line naming it.
  void rejectContent(const std::filesystem::path& file, std::string_view why);
  // Replaces the file atomically; refused for a protected file. A failure is logged once.
  Result<void> write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

  // Logs a failed save of `file` (found by the caller before writing), once per file and run.
  void writeFailed(const std::filesystem::path& file, std::string_view why);

  bool isProtected(const std::filesystem::path& file) const;
  // Forgets protected files and logged failures, as a new run would.
  void reset();

  // Removes the temporary files (".NAME.tmp-XXXXXX") a process killed while saving left in
  // `folder`; returns how many went. A missing folder has none.
  static std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

 private:
  void setAside(const std::filesystem::path& file, std::string_view why);

  mutable std::mutex mutex_;
  std::set<std::filesystem::path> protected_;
  std::set<std::filesystem::path> failedWrites_;
};

// The guard of this run, shared by every saver.
SaveGuard& saveGuard();

}  // namespace engine::storage
