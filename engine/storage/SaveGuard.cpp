/*
 * Reads save files, moves damaged ones out of the way and refuses to write over those it could not
 * read. An owner calls read, then rejectContent if the bytes do not decode, and only then write,
 * so that a default does not replace the sole copy. The calls are linked by protected_, which read
 * and setAside fill and write checks; failedWrites_ only limits logging. Both sets compare paths
 * as spelled, so a file must go by the same path throughout. The mutex guarding them is not
 * recursive: a method must not call a locking one while holding it.
 */
#include "engine/storage/SaveGuard.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

namespace engine::storage {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffix = 6;  // the XXXXXX that mkostemp fills in

// At least one character must stand between the leading dot and the 11 characters of mark and
// suffix: ".a.tmp-Ab12Cd" has 13, passes the size test and is compared from index 2.
bool isStaleTemporary(const std::string& name) {
  const std::size_t mark = kTemporaryMark.size() + kTemporarySuffix;
  return name.size() > mark + 1 && name.front() == '.' &&
         name.compare(name.size() - mark, kTemporaryMark.size(), kTemporaryMark) == 0;
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A free name beside `file` for its damaged copy.
std::filesystem::path asideName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".bad-" + utcStamp();
  std::filesystem::path candidate = base;
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link counts as a taken name too. A second
  // copy within the same second gets "-2".
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored));
       ++n) {
    candidate = fmt::format("{}-{}", base, n);
  }
  return candidate;
}

}  // namespace

Result<std::vector<std::uint8_t>> SaveGuard::read(const std::filesystem::path& file,
                                                  std::size_t maxBytes) {
  auto bytes = readFile(file, maxBytes);
  if (bytes) {
    // An empty file is an error but is not protected, so the next write may replace it.
    if (bytes->empty()) return Error{fmt::format("'{}' is empty", file.string())};
    return bytes;
  }
  struct stat info {};
  // Any other lstat failure leaves the zeroed st_mode, which is no regular file, so setAside tries
  // the move and protects the path if that fails.
  if (::lstat(file.c_str(), &info) != 0 && errno == ENOENT) return bytes;  // missing: nothing lost
  if (!S_ISREG(info.st_mode)) {  // a folder or a link where the file should be
    setAside(file, bytes.error());
    return bytes;
  }
  // A file that is there but could not be read (no permission, an I/O error, too large) may hold
  // good progress: it stays as it is, and nothing writes over it in this run.
  std::lock_guard lock(mutex_);
  if (protected_.insert(file).second) {
    spdlog::warn("save file '{}' cannot be read ({}); it is kept and not written over",
                 file.string(), bytes.error());
  }
  return bytes;
}

void SaveGuard::rejectContent(const std::filesystem::path& file, std::string_view why) {
  setAside(file, why);
}

void SaveGuard::setAside(const std::filesystem::path& file, std::string_view why) {
  // Held over both the choice of the name and the rename, so two threads using this guard cannot
  // pick the same name.
  std::lock_guard lock(mutex_);
  const std::filesystem::path aside = asideName(file);
  if (::rename(file.c_str(), aside.c_str()) == 0) {
    spdlog::warn("save file '{}' is unreadable ({}); moved aside to '{}'", file.string(), why,
                 aside.filename().string());
    return;
  }
  // Saved at once, since the calls below may change errno.
  const int error = errno;
  if (protected_.insert(file).second) {
    spdlog::warn(
        "save file '{}' is unreadable ({}) and cannot be moved aside ({}); it is kept and "
        "not written over",
        file.string(), why, std::error_code(error, std::generic_category()).message());
  }
}

Result<void> SaveGuard::write(const std::filesystem::path& file,
                              std::span<const std::uint8_t> bytes) {
  Result<void> written =
      isProtected(file)
          ? Error{fmt::format("'{}' could not be read and is kept as it is", file.string())}
          : writeFileAtomic(file, bytes);
  if (!written) writeFailed(file, written.error());
  return written;
}

// A later successful write does not clear the entry; only reset() lets the file be logged again.
void SaveGuard::writeFailed(const std::filesystem::path& file, std::string_view why) {
  std::lock_guard lock(mutex_);
  if (failedWrites_.insert(file).second) {
    spdlog::warn("not saved: {} (further failures of '{}' are not logged)", why,
                 file.filename().string());
  }
}

bool SaveGuard::isProtected(const std::filesystem::path& file) const {
  std::lock_guard lock(mutex_);
  return protected_.count(file) != 0;
}

void SaveGuard::reset() {
  std::lock_guard lock(mutex_);
  protected_.clear();
  failedWrites_.clear();
}

// Goes by name and file type alone, so call it while nothing is being saved into the folder.
std::size_t SaveGuard::removeStaleTemporaries(const std::filesystem::path& folder) {
  std::size_t removed = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (!isStaleTemporary(it->path().filename().string())) continue;
    std::error_code notRegular;
    if (!it->is_regular_file(notRegular)) continue;
    std::error_code failed;
    // remove returns false without an error when the file is already gone; that is neither counted
    // nor logged.
    if (std::filesystem::remove(it->path(), failed)) {
      ++removed;
    } else if (failed) {
      spdlog::warn("cannot remove the stale temporary file '{}': {}", it->path().string(),
                   failed.message());
    }
  }
  if (removed > 0) {
    spdlog::info("removed {} temporary file(s) left by an interrupted save in '{}'", removed,
                 folder.string());
  }
  return removed;
}

SaveGuard& saveGuard() {
  static SaveGuard guard;
  return guard;
}

}  // namespace engine::storage
