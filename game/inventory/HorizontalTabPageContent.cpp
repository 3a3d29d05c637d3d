/*
 * Turns the page view's repeated state calls into events on change only. Both overrides go through
 * announce, which remembers the last state told.
 */
#include "game/inventory/HorizontalTabPageContent.h"

#include "engine/core/TypeBuilder.h"

void HorizontalTabPageContent::Active() {
  announce(true);
}

void HorizontalTabPageContent::Deactive() {
  announce(false);
}

void HorizontalTabPageContent::announce(bool current) {
  // An unset state equals neither true nor false, so the first call gets through, even a Deactive.
  if (current_ == current) return;
  current_ = current;
  if (auto* event = (current ? OnActive : OnDeactive).get())
    event->Invoke(Objs{engine::Value(this), pageName});
}

void HorizontalTabPageContent::reflect(engine::TypeRegistry& r) {
  using Self = HorizontalTabPageContent;
  r.type<Self, Tamsel::UI::HorizontalScrollContent>("HorizontalTabPageContent")
      .field<&Self::pageName>("pageName")
      .field<&Self::OnActive>("OnActive")
      .field<&Self::OnDeactive>("OnDeactive");
}
