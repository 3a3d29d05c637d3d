// Storage behind index + generation handles. Internal to engine/render.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine::render {

// Keeps values in a vector and hands out an index with a generation, so an id kept after its slot
// was freed stops matching. insert fills a freed slot before growing the vector, and get checks
// bounds, live flag and generation, a test erase relies on too. Growth can move the values, so a
// pointer from get must not be kept across an insert.
template <class T>
class SlotTable {
 public:
  struct Id {
    uint32_t index = 0, generation = 0;
  };

  Id insert(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.value = std::move(value);
    s.live = true;
    return {index, s.generation};
  }

  T* get(uint32_t index, uint32_t generation) {
    if (index >= slots_.size() || !slots_[index].live || slots_[index].generation != generation) {
      return nullptr;
    }
    return &slots_[index].value;
  }
  const T* get(uint32_t index, uint32_t generation) const {
    return const_cast<SlotTable*>(this)->get(index, generation);
  }

  // The slot's value goes back to the caller to release; stale ids give false.
  bool erase(uint32_t index, uint32_t generation, T& out) {
    if (!get(index, generation)) return false;
    Slot& s = slots_[index];
    out = std::move(s.value);
    s.value = T{};
    s.live = false;
    // An id {3, 1} goes stale here, because the slot's next value is handed out as {3, 2}.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 is reserved for empty handles
    free_.push_back(index);
    return true;
  }

  // f may erase but must not insert, which could reallocate slots_ under the loop.
  template <class F>
  void forEach(F&& f) {
    for (Slot& s : slots_) {
      if (s.live) f(s.value);
    }
  }

 private:
  struct Slot {
    T value{};
    uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace engine::render
