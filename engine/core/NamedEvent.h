// A named event: the ordered list of handlers joined to one event of a speaker.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <vector>

namespace engine {

// Calls a handler on its target. Targets are passed as void*: for engine objects the pointer is
// the `Object*` of the target, for plain records the record's own address.
using HandlerCall = void (*)(void* target, const Args& args);

struct Binding {
  void* target = nullptr;
  HandlerCall call = nullptr;
  // The object whose life the binding follows (the target itself, or the listener a record
  // stands in for); empty for bindings nobody tracks.
  Ref<Object> owner;

  friend bool operator==(const Binding& a, const Binding& b) {
    return a.target == b.target && a.call == b.call;
  }
};

class NamedEvent {
 public:
  NamedEvent() = default;
  // Joins are run-time state: a copied event starts with none.
  NamedEvent(const NamedEvent&) : NamedEvent() {}
  NamedEvent& operator=(const NamedEvent&) { return *this; }
  ~NamedEvent() { release(); }

  // Appends, also when an equal binding is already present (it then runs twice).
  void add(const Binding& binding);
  // Removes the last equal binding; nothing when there is none.
  void remove(const Binding& binding);
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  // Calls every binding in the order of addition. The list is fixed when the raise begins:
  // joins and removals made by a handler take effect from the next raise. Bindings whose owner
  // was destroyed are skipped: the check is against the owner's own handle, so an object that
  // reuses its slot is never mistaken for it.
  void raise(const Args& args) {
    if (size_ == 1) {
      // A copy is the whole fixed list: the call may change the event's own.
      const Binding b = *first_;
      if (follows(b)) b.call(b.target, args);
    } else if (size_ > 1) {
      raiseShared(args);
    }
  }

 private:
  static bool follows(const Binding& b) { return b.owner.id() == 0 || b.owner; }
  void raiseShared(const Args& args) {
    List* list = list_;
    ++list->refs;
    for (const Binding& b : list->items) {
      if (follows(b)) b.call(b.target, args);
    }
    if (--list->refs == 0) delete list;
  }

  // Copy-on-write list shared with raises in progress (a plain count: main thread only).
  struct List {
    int refs = 1;
    std::vector<Binding> items;
  };
  List* writable();
  // Reads the list's first binding and size into the event, for raises to start from.
  void listChanged() {
    first_ = list_ && !list_->items.empty() ? list_->items.data() : nullptr;
    size_ = list_ ? list_->items.size() : 0;
  }
  void release() {
    if (list_ && --list_->refs == 0) delete list_;
    list_ = nullptr;
    listChanged();
  }
  List* list_ = nullptr;
  const Binding* first_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace engine
