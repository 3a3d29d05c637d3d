/*
 * Announces clicks on a shop tab and drives its selected look. A click does not change the look
 * itself: Active and Deactive do, when the tab controller calls them.
 */
#include "game/inventory/Tab.h"

#include "engine/core/TypeBuilder.h"
#include "game/inventory/TagController.h"

// Kept apart from TabClicked so that TabTags can raise the asset event without the tab's own one.
void Tab::raiseSelected() {
  if (OnTabSelected) OnTabSelected->Invoke(Objs{engine::Value(this)});
}

void Tab::TabClicked() {
  raiseSelected();
  // Raised second, so listeners of the asset have been invoked before those of this tab.
  OnTabSelectedEvent.raise(Objs{engine::Value(this)});
}

void Tab::setSelectedLook(bool selected) {
  if (tabAnim) tabAnim->SetBool(animParam, selected);
}

void Tab::reflect(engine::TypeRegistry& r) {
  using Self = Tab;
  r.type<Self, engine::Component>("Tab")
      .field<&Self::tabName>("tabName")
      .field<&Self::OnTabSelected>("OnTabSelected")
      .field<&Self::tabAnim>("tabAnim")
      .field<&Self::animParam>("animParam")
      .event<&Self::OnTabSelectedEvent>("OnTabSelectedEvent")
      .operation<&Self::TabClicked>("TabClicked")
      .operation<&Self::Active>("Active")
      .operation<&Self::Deactive>("Deactive");
}

void TabTags::reflect(engine::TypeRegistry& r) {
  r.type<TabTags, Tab>("TabTags").field<&TabTags::tagController>("tagController");
}
