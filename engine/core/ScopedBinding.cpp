#include "engine/core/ScopedBinding.h"

namespace engine {

ScopedBinding::ScopedBinding(Object& owner, NamedEvent& event, Handler handler)
    : owner_(&owner), event_(&event), handler_(std::make_unique<Handler>(std::move(handler))) {
  event_->add(binding());
}

ScopedBinding::ScopedBinding(ScopedBinding&& other) noexcept
    : owner_(other.owner_), event_(other.event_), handler_(std::move(other.handler_)) {
  other.event_ = nullptr;
}

ScopedBinding& ScopedBinding::operator=(ScopedBinding&& other) noexcept {
  if (this != &other) {
    reset();
    owner_ = other.owner_;
    event_ = other.event_;
    handler_ = std::move(other.handler_);
    other.event_ = nullptr;
  }
  return *this;
}

void ScopedBinding::reset() {
  // The event is a member of its owner: once the owner's memory is gone, so is the join.
  if (handler_ && owner_.peek()) event_->remove(binding());
  handler_.reset();
  event_ = nullptr;
}

Binding ScopedBinding::binding() const {
  return {handler_.get(),
          [](void* target, const Args& args) { (*static_cast<Handler*>(target))(args); },
          {}};
}

}  // namespace engine
