// Whole-file reads, and writes that replace a file atomically: an interrupted save leaves the
// previous file whole, never a mix or a shorter file.
#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace engine::storage {

inline constexpr std::size_t kMaxReadBytes = 64 << 20;

// The whole content of a regular file. Fails when it is missing, unreadable, not a regular file
// or longer than `maxBytes`.
Result<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                           std::size_t maxBytes = kMaxReadBytes);

// Replaces `path` with `bytes`: writes a temporary file beside it, flushes it to disk and renames
// it over the target. The folder must exist.
Result<void> writeFileAtomic(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes);
Result<void> writeFileAtomic(const std::filesystem::path& path, std::string_view text);

// The steps of writeFileAtomic, for writers that produce their bytes in parts. Until commit()
// the target is untouched; a writer destroyed without commit() removes its temporary file. A
// process that dies before commit() leaves the target as it was and a stray temporary
// (".<name>.tmp-XXXXXX") beside it, which later writes ignore.
class AtomicFileWriter {
 public:
  static Result<AtomicFileWriter> open(const std::filesystem::path& target);

  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  Result<void> write(std::span<const std::uint8_t> bytes);
  // Flushes the data to disk, renames the temporary over the target and flushes the folder.
  Result<void> commit();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  AtomicFileWriter(std::filesystem::path target, std::filesystem::path temporary, int fd)
      : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}
  void discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;  // open until commit() or discard()
};

}  // namespace engine::storage
