// Generational slot storage behind the world's handles. Records live on the heap so pointers
// to them (Bullet user pointers, cross-links) stay valid while others come and go.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics::detail {

template <class Record, class Id>
class Slots {
 public:
  // The new record's id is already set in record->id.
  Record* create() {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(items_.size());
      items_.emplace_back();
      generations_.push_back(1);
    }
    items_[index] = std::make_unique<Record>();
    items_[index]->id = Id{index, generations_[index]};
    ++count_;
    return items_[index].get();
  }

  Record* get(Id id) const {
    if (id.generation == 0 || id.index >= items_.size()) return nullptr;
    if (generations_[id.index] != id.generation) return nullptr;
    return items_[id.index].get();
  }

  void destroy(Id id) {
    if (!get(id)) return;
    items_[id.index].reset();
    // Generation 0 means "empty handle"; skip it when the counter wraps.
    if (++generations_[id.index] == 0) generations_[id.index] = 1;
    free_.push_back(id.index);
    --count_;
  }

  // Visits live records in slot order (deterministic).
  template <class F>
  void forEach(F&& f) const {
    for (const auto& item : items_)
      if (item) f(*item);
  }

  std::size_t size() const { return count_; }

 private:
  std::vector<std::unique_ptr<Record>> items_;
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> free_;
  std::size_t count_ = 0;
};

}  // namespace engine::physics::detail
