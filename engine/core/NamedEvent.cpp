/*
 * Edits an event's handler list copy-on-write, so a raise in progress keeps walking the list it
 * began with, then refreshes the event's cached first binding and size.
 */
#include "engine/core/NamedEvent.h"

#include <algorithm>

namespace engine {

NamedEvent::List* NamedEvent::writable() {
  if (!list_) {
    list_ = new List;
  } else if (list_->refs > 1) {
    List* copy = new List{1, list_->items};
    --list_->refs;
    list_ = copy;
  }
  return list_;
}

void NamedEvent::add(const Binding& binding) {
  writable()->items.push_back(binding);
  listChanged();
}

void NamedEvent::remove(const Binding& binding) {
  if (empty()) return;
  auto& items = list_->items;
  auto it = std::find(items.rbegin(), items.rend(), binding);
  if (it == items.rend()) return;
  // Kept as an index because writable() may switch to a copy, and the iterator would still point
  // into the old list.
  auto index = std::distance(items.begin(), it.base()) - 1;
  writable()->items.erase(list_->items.begin() + index);
  listChanged();
}

}  // namespace engine
