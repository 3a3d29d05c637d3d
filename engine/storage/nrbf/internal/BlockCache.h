// Big blocks kept between decodes. glibc gives a freed block of a few hundred kilobytes back to
// the kernel (it was mapped on its own, or it lay at the top of the heap and the heap is trimmed),
// so the next decode of the same file gets fresh zeroed pages: a page fault every 4 kB, which is
// most of what a large decode loses beyond its instructions. This resource keeps up to 32 MB of
// such blocks (the oldest go first) and hands one back for a request of the size it was made
// for: a document's arena and the decoder's tables ask for the same series of sizes every time.
// Small requests go straight to operator new, which serves them well. Thread-safe.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <mutex>
#include <vector>

namespace engine::storage::nrbf::internal {

class BlockCache final : public std::pmr::memory_resource {
 public:
  static constexpr std::size_t kSmallestKept = 64 * 1024;
  static constexpr std::size_t kMostKept = 32 * 1024 * 1024;  // bytes of free blocks in all

  // The one process-wide cache; it lives until exit so documents may die in any order.
  static BlockCache& instance();

  std::size_t keptBytes() const;

 private:
  struct Block {
    void* memory;
    std::size_t bytes;
  };

  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  mutable std::mutex mutex_;
  std::vector<Block> free_;
  std::size_t keptBytes_ = 0;
};

}  // namespace engine::storage::nrbf::internal
