// The world's records behind their typed handles. Records live on the heap so pointers to them
// (Bullet user pointers, cross-links) stay valid while others come and go.
#pragma once

#include "engine/core/SlotTable.h"

#include <cstdint>
#include <memory>

namespace engine::physics::detail {

template <class Record, class Id>
class Slots {
 public:
  // The new record's id is already set in record->id.
  Record* create() {
    const auto slot = table_.insert(std::make_unique<Record>());
    Record* record = table_.get(slot)->get();
    record->id = Id{slot.index, slot.generation};
    return record;
  }

  Record* get(Id id) const {
    const std::unique_ptr<Record>* record = table_.get(id.index, id.generation);
    return record ? record->get() : nullptr;
  }

  void destroy(Id id) {
    std::unique_ptr<Record> gone;
    table_.erase(id.index, id.generation, gone);
  }

  // Visits live records in slot order (deterministic).
  template <class F>
  void forEach(F&& f) const {
    table_.forEach([&](const std::unique_ptr<Record>& record) { f(*record); });
  }

  std::size_t size() const { return table_.size(); }

 private:
  SlotTable<std::unique_ptr<Record>> table_;
};

}  // namespace engine::physics::detail
