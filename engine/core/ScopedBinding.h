// A join of C++ code to a named event that undoes itself when it goes out of scope. The handler
// is any callable; the event's owner is tracked, so a binding that outlives it undoes nothing.
#pragma once

#include "engine/core/NamedEvent.h"

#include <functional>
#include <memory>

namespace engine {

class ScopedBinding {
 public:
  using Handler = std::function<void(const Args&)>;

  ScopedBinding() = default;
  // Joins `handler` to `event`, a named event of `owner`.
  ScopedBinding(Object& owner, NamedEvent& event, Handler handler);
  ScopedBinding(ScopedBinding&& other) noexcept;
  ScopedBinding& operator=(ScopedBinding&& other) noexcept;
  ~ScopedBinding() { reset(); }

  // Undoes the join now; nothing when there is none.
  void reset();
  explicit operator bool() const { return handler_ != nullptr; }

 private:
  Binding binding() const;

  Ref<Object> owner_;
  NamedEvent* event_ = nullptr;
  std::unique_ptr<Handler> handler_;  // on the heap: its address is the binding's target
};

}  // namespace engine
