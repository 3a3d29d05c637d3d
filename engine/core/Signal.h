// Engine-side notices for C++ listeners (scene loaded, pointer routed, ...). Content-facing events
// use NamedEvent instead.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... A>
class Signal {
 public:
  using Slot = std::function<void(A...)>;
  using Token = std::uint64_t;

  Token connect(Slot slot) {
    slots_.push_back({next_, std::make_shared<Slot>(std::move(slot))});
    return next_++;
  }
  void disconnect(Token token) {
    std::erase_if(slots_, [&](const auto& s) { return s.token == token; });
  }
  // Listeners connected or disconnected while emitting take effect from the next emit.
  void emit(A... args) {
    auto snapshot = slots_;
    for (const auto& s : snapshot)
      (*s.slot)(args...);
  }

 private:
  struct Entry {
    Token token;
    std::shared_ptr<Slot> slot;
  };
  std::vector<Entry> slots_;
  Token next_ = 1;
};

}  // namespace engine
