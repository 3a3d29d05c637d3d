#include "engine/storage/nrbf/internal/BlockCache.h"

#include <new>

namespace engine::storage::nrbf::internal {
namespace {

// Kept blocks are all made with one alignment, so any of them serves any request up to it.
constexpr std::size_t kBlockAlignment = 64;

bool isKeptSize(std::size_t bytes, std::size_t alignment) {
  return bytes >= BlockCache::kSmallestKept && bytes <= BlockCache::kMostKept &&
         alignment <= kBlockAlignment;
}

}  // namespace

BlockCache& BlockCache::instance() {
  static BlockCache* cache = new BlockCache;  // never destroyed: see the header
  return *cache;
}

std::size_t BlockCache::keptBytes() const {
  std::lock_guard lock(mutex_);
  return keptBytes_;
}

void* BlockCache::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (!isKeptSize(bytes, alignment)) return ::operator new (bytes, std::align_val_t{alignment});
  {
    std::lock_guard lock(mutex_);
    for (auto it = free_.begin(); it != free_.end(); ++it) {
      if (it->bytes == bytes) {
        void* memory = it->memory;
        keptBytes_ -= bytes;
        free_.erase(it);
        return memory;
      }
    }
  }
  return ::operator new (bytes, std::align_val_t{kBlockAlignment});
}

void BlockCache::do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) {
  if (!isKeptSize(bytes, alignment)) {
    ::operator delete (memory, bytes, std::align_val_t{alignment});
    return;
  }
  // The oldest blocks make room: the sizes in use now are the ones worth keeping.
  std::vector<Block> evicted;
  {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    while (keptBytes_ + bytes > kMostKept) {
      keptBytes_ -= free_[count].bytes;
      ++count;
    }
    evicted.assign(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(count));
    free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(count));
    free_.push_back({memory, bytes});
    keptBytes_ += bytes;
  }
  for (const Block& block : evicted)
    ::operator delete (block.memory, block.bytes, std::align_val_t{kBlockAlignment});
}

}  // namespace engine::storage::nrbf::internal
