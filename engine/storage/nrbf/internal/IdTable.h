// Object ids of a stream to what they name, in one flat open-addressed table: a decode looks up
// and inserts one id per object, and a node per entry would cost a malloc each. Ids come from the
// file, so they are hashed with a per-process seed: a crafted file cannot line them up in one run
// of slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine::storage::nrbf::internal {

template <class V>
class IdTable {
 public:
  // Makes room for `count` ids without growing.
  void reserve(std::size_t count) {
    if (count * 2 > slots_.size()) rehash(capacityFor(count));
  }

  // False when the id is taken already; the table is unchanged then.
  bool insert(std::int32_t id, V value) {
    if ((size_ + 1) * 2 > slots_.size()) rehash(capacityFor(size_ + 1));
    Slot& slot = slotOf(id);
    if (slot.used) return false;
    slot = {id, true, std::move(value)};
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
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    for (Slot& slot : old) {
      if (slot.used) slotOf(slot.id) = std::move(slot);
    }
  }

  std::uint64_t seed_ = processSeed();
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace engine::storage::nrbf::internal
