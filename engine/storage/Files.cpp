/*
 * Reads whole files and replaces files through a temporary one in the same folder.
 * AtomicFileWriter's descriptor doubles as its state: while it is open the temporary belongs to
 * the writer; at -1 write() and commit() fail and the destructor has nothing to remove. The order
 * is open(), any number of write() calls, then one commit(), and a failed write or commit ends the
 * writer. writeFileAtomic() runs that sequence when the file does not hold the bytes already.
 */
#include "engine/storage/Files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine::storage {
namespace {

std::string why(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Reads errno, so it must be called before any cleanup that could change it.
Error systemError(std::string_view action, const std::filesystem::path& path) {
  return Error{fmt::format("cannot {} '{}': {}", action, path.string(), why(errno))};
}

// Retries on signals and short writes.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write leaves the rest: of 10000 bytes with 4096 written, 5904 go into the next call.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// For error paths where systemError() runs after the close and must still report the earlier
// failure.
int closeKeepingErrno(int fd) {
  const int saved = errno;
  const int result = ::close(fd);
  errno = saved;
  return result;
}

}  // namespace

Result<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                           std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return systemError("open", path);
  struct stat info {};
  // Inspects the open descriptor rather than the path, so the checks apply to the very file that
  // is read.
  if (::fstat(fd, &info) != 0) {
    closeKeepingErrno(fd);
    return systemError("inspect", path);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Error{fmt::format("'{}' is not a regular file", path.string())};
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return Error{fmt::format("'{}' is {} bytes, more than the limit of {}", path.string(),
                             info.st_size, maxBytes)};
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  // The file may change while it is read: read until the end, still within the limit.
  while (true) {
    // A full buffer is not yet the end; only a read of 0 is. A 100-byte file fills its 100 bytes,
    // the buffer grows to 4196, the next read returns 0 and the result is cut back to 100. An
    // empty file takes the same route from size 0.
    if (filled == bytes.size()) {
      if (bytes.size() > maxBytes) {
        ::close(fd);
        return Error{fmt::format("'{}' grew past the limit of {} bytes", path.string(), maxBytes)};
      }
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      closeKeepingErrno(fd);
      return systemError("read", path);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

Result<AtomicFileWriter> AtomicFileWriter::open(const std::filesystem::path& target) {
  if (target.filename().empty()) {
    return Error{fmt::format("'{}' does not name a file", target.string())};
  }
  std::filesystem::path temporary = target;
  // The temporary sits in the target's folder because rename() cannot cross file systems. For
  // "save.dat" the pattern is ".save.dat.tmp-XXXXXX", and mkostemp() writes the chosen name over
  // the X's in place.
  temporary.replace_filename(fmt::format(".{}.tmp-XXXXXX", target.filename().string()));
  std::string pattern = temporary.string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return systemError("create a temporary file for", target);
  return AtomicFileWriter(target, std::filesystem::path(pattern), fd);
}

// The source is left at -1, so its destructor does not remove the temporary that now belongs here.
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    // This writer's own uncommitted temporary goes first, or its descriptor and file would be left
    // behind.
    discard();
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

AtomicFileWriter::~AtomicFileWriter() {
  discard();
}

void AtomicFileWriter::discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
  fd_ = -1;
}

Result<void> AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return Error{"the temporary file is closed: committed or failed before"};
  if (!writeAll(fd_, bytes)) {
    Error error = systemError("write", temporary_);
    discard();
    return error;
  }
  return {};
}

Result<void> AtomicFileWriter::commit() {
  if (fd_ < 0) return Error{"the temporary file is closed: committed or failed before"};
  // The data must be on disk before the rename makes it the file, or a crash could leave a
  // renamed but empty file.
  if (::fsync(fd_) != 0) {
    Error error = systemError("flush", temporary_);
    discard();
    return error;
  }
  // fd_ is -1 before close() runs, so a failed close is not tried again. From here on discard()
  // would do nothing, which is why the error paths unlink the temporary themselves.
  if (::close(std::exchange(fd_, -1)) != 0) {
    Error error = systemError("close", temporary_);
    ::unlink(temporary_.c_str());
    return error;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Error error = systemError("replace", target_);
    ::unlink(temporary_.c_str());
    return error;
  }
  // And the rename itself is durable once the folder is flushed.
  std::filesystem::path folder = target_.parent_path();
  // A bare file name has an empty parent path; its folder is the current one.
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

Result<void> writeFileAtomic(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes) {
  // A file that holds these bytes already stays as it is: a save that changed nothing costs a
  // read, not two flushes to the disk. (A bigger file differs, and is not read.)
  if (auto current = readFile(path, bytes.size());
      current && std::equal(current->begin(), current->end(), bytes.begin(), bytes.end())) {
    return {};
  }
  auto writer = AtomicFileWriter::open(path);
  if (!writer) return std::move(writer).takeError();
  if (auto written = writer->write(bytes); !written) return written;
  return writer->commit();
}

Result<void> writeFileAtomic(const std::filesystem::path& path, std::string_view text) {
  return writeFileAtomic(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine::storage
