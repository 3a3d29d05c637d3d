// Storage behind index + generation handles: engine objects, render resources, audio clips and
// physics records all live in one of these.
//
// Generation 0 is the empty handle. Each reuse of a slot bumps its generation; a slot whose
// generation reaches the table's limit is retired instead of wrapping, so a stale handle never
// matches a later value in the same slot.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class SlotTable {
 public:
  struct Id {
    std::uint32_t index = 0, generation = 0;
  };

  // `maxGeneration` is the last generation a slot may carry (for handles that pack the generation
  // into fewer bits).
  constexpr explicit SlotTable(
      std::uint32_t maxGeneration = std::numeric_limits<std::uint32_t>::max())
      : maxGeneration_(maxGeneration) {}

  Id insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.value = std::move(value);
    s.live = true;
    ++count_;
    return {index, s.generation};
  }

  T* get(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.live && s.generation == generation ? &s.value : nullptr;
  }
  const T* get(std::uint32_t index, std::uint32_t generation) const {
    return const_cast<SlotTable*>(this)->get(index, generation);
  }
  // The slot's current generation, unchecked: for handles issued by this table, whose index is
  // always in range. A retired slot carries none that a handle can hold.
  std::uint32_t generationAt(std::uint32_t index) const { return slots_[index].generation; }
  T* get(Id id) { return get(id.index, id.generation); }
  const T* get(Id id) const { return get(id.index, id.generation); }

  // The slot's value goes back to the caller to release; stale ids give false.
  bool erase(std::uint32_t index, std::uint32_t generation, T& out) {
    if (!get(index, generation)) return false;
    Slot& s = slots_[index];
    out = std::move(s.value);
    s.value = T{};
    s.live = false;
    --count_;
    if (s.generation == maxGeneration_) {
      ++s.generation;  // past every generation handed out (or 0, the empty handle's)
      ++retired_;      // never handed out again
    } else {
      ++s.generation;
      free_.push_back(index);
    }
    return true;
  }

  // Visits live values in slot order (deterministic).
  template <class F>
  void forEach(F&& f) {
    for (Slot& s : slots_) {
      if (s.live) f(s.value);
    }
  }
  template <class F>
  void forEach(F&& f) const {
    for (const Slot& s : slots_) {
      if (s.live) f(s.value);
    }
  }

  std::size_t size() const { return count_; }
  // Slots given up because their generation saturated.
  std::size_t retired() const { return retired_; }
  // Slots ever made, live, free or retired: the next new index.
  std::size_t capacity() const { return slots_.size(); }

 private:
  struct Slot {
    T value{};
    std::uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;  // most recently freed last
  std::uint32_t maxGeneration_;
  std::size_t count_ = 0;
  std::size_t retired_ = 0;
};

}  // namespace engine
