/*
 * Links a counter's input events to its handlers in two groups with different lifetimes, one
 * following creation and destruction, the other enabling and disabling. The strings passed to
 * Register are the names that reflect gives the handlers, so the two must stay in step.
 */
#include "game/economy/BaseCounter.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel::Managers {

// An override must call this too, as Currency does, or the activation events are never linked.
void BaseCounter::onCreate() {
  DoActive.Register(this, "Active");
  DoDeactive.Register(this, "Deactive");
}

// These links cannot be dropped in onDisable: Active could then no longer wake a disabled counter.
void BaseCounter::onDestroy() {
  DoActive.Unregister();
  DoDeactive.Unregister();
}

void BaseCounter::onEnable() {
  // Save joins last: a save linked to the same event as a change stores the changed value.
  DoLoad.Register(this, "Load");
  DoReset.Register(this, "Reset");
  DoIncrement.Register(this, "Increment");
  DoDecrement.Register(this, "Decrement");
  DoSave.Register(this, "Save");
}

void BaseCounter::onDisable() {
  DoLoad.Unregister();
  DoSave.Unregister();
  DoIncrement.Unregister();
  DoDecrement.Unregister();
  DoReset.Unregister();
}

void BaseCounter::reflect(engine::TypeRegistry& r) {
  using Self = BaseCounter;
  // The value handlers are pure virtual here, and calls through these member pointers reach the
  // subclass's override.
  r.type<Self, engine::Component>("Tamsel.Managers.BaseCounter")
      .field<&Self::OnUpdate>("OnUpdate")
      .field<&Self::OnReset>("OnReset")
      .field<&Self::DoLoad>("DoLoad")
      .field<&Self::DoSave>("DoSave")
      .field<&Self::DoReset>("DoReset")
      .field<&Self::DoActive>("DoActive")
      .field<&Self::DoDeactive>("DoDeactive")
      .field<&Self::DoIncrement>("DoIncrement")
      .field<&Self::DoDecrement>("DoDecrement")
      .handler<&Self::Active>("Active")
      .handler<&Self::Deactive>("Deactive")
      .handler<&Self::Reset>("Reset")
      .handler<&Self::Increment>("Increment")
      .handler<&Self::Decrement>("Decrement")
      .handler<&Self::Load>("Load")
      .handler<&Self::Save>("Save");
}

}  // namespace Tamsel::Managers
