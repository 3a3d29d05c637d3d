// Object ids of a stream to what they name, in flat storage: a decode looks up and inserts one id
// per object, and a node per entry would cost a malloc each. Streams number their records from 1
// up, so ids up to a limit the owner sets index a plain array (grown as they come, touched in
// order, nothing hashed); others go to an open-addressed table. Ids come from the file, so that
// table hashes them with a per-process seed: a crafted file cannot line them up in one run of
// slots.
#pragma once

#include "engine/storage/nrbf/internal/BlockCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <random>
#include <utility>
#include <vector>

namespace engine::storage::nrbf::internal {

template <class V>
class IdTable {
 public:
  // Ids from 1 to `limit` go to the array; its memory grows to at most limit + 1 slots.
  void indexDirectly(std::int32_t limit) { directLimit_ = limit; }

  // False when the id is taken already; nothing but the table's capacity changes then.
  bool insert(std::int32_t id, V value) {
    const bool direct = isDirect(id);
    Slot& slot = direct ? directSlotFor(id) : hashedSlotFor(id);
    if (slot.used) return false;
    slot = {id, true, std::move(value)};
    if (!direct) ++hashed_;
    ++size_;
    return true;
  }

  // Inserts or replaces.
  void assign(std::int32_t id, V value) {
    if (V* found = find(id)) {
      *found = std::move(value);
    } else {
      insert(id, std::move(value));
    }
  }

  // Null when the id is not in the table.
  V* find(std::int32_t id) {
    if (isDirect(id)) {
      const auto index = static_cast<std::size_t>(id);
      return index < direct_.size() && direct_[index].used ? &direct_[index].value : nullptr;
    }
    if (slots_.empty()) return nullptr;
    Slot& slot = slotOf(id);
    return slot.used ? &slot.value : nullptr;
  }
  const V* find(std::int32_t id) const { return const_cast<IdTable*>(this)->find(id); }
  bool contains(std::int32_t id) const { return find(id) != nullptr; }
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::int32_t id = 0;
    bool used = false;
    V value{};
  };

  bool isDirect(std::int32_t id) const { return id > 0 && id <= directLimit_; }
  Slot& directSlotFor(std::int32_t id) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= direct_.size()) {
      const std::size_t most = static_cast<std::size_t>(directLimit_) + 1;
      direct_.resize(std::max(index + 1, std::min(direct_.size() * 2, most)));
    }
    return direct_[index];
  }
  Slot& hashedSlotFor(std::int32_t id) {
    if ((hashed_ + 1) * 2 > slots_.size()) rehash(capacityFor(hashed_ + 1));
    return slotOf(id);
  }
  static std::size_t capacityFor(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity < count * 2)
      capacity *= 2;
    return capacity;
  }
  static std::uint64_t processSeed() {
    static const std::uint64_t seed = std::random_device{}() * 0x9E3779B97F4A7C15ull | 1;
    return seed;
  }
  std::size_t hash(std::int32_t id) const {
    std::uint64_t x = static_cast<std::uint32_t>(id) ^ seed_;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(x ^ (x >> 31));
  }
  // The slot holding `id`, or the free slot where it would go (the table is never full).
  Slot& slotOf(std::int32_t id) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(id) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.used || slot.id == id) return slot;
    }
  }
  void rehash(std::size_t capacity) {
    std::pmr::vector<Slot> old(capacity, &BlockCache::instance());
    old.swap(slots_);
    for (Slot& slot : old) {
      if (slot.used) slotOf(slot.id) = std::move(slot);
    }
  }

  std::uint64_t seed_ = processSeed();
  std::int32_t directLimit_ = 0;
  // Big tables are reused by the next decode.
  std::pmr::vector<Slot> direct_{&BlockCache::instance()};  // by id
  std::pmr::vector<Slot> slots_{&BlockCache::instance()};   // hashed
  std::size_t hashed_ = 0;
  std::size_t size_ = 0;
};

}  // namespace engine::storage::nrbf::internal
