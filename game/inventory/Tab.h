// A shop tab: its name is the item type it shows. A click asks the tab controller to select it.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "game/core/EventObject.h"

class TagController;

class Tab : public engine::Component {
 public:
  std::string tabName;
  engine::Ref<Tamsel::Events::EventObject> OnTabSelected;  // [tab]
  engine::Ref<engine::Animator> tabAnim;
  std::string animParam = "isSelected";
  Tamsel::Events::EventAction OnTabSelectedEvent;  // [tab]

  // Bound to the tab's button.
  virtual void TabClicked();
  void Active() { setSelectedLook(true); }
  void Deactive() { setSelectedLook(false); }

  static void reflect(engine::TypeRegistry& r);

 protected:
  void raiseSelected();

 private:
  void setSelectedLook(bool selected);
};

// A tab with a tag selector of its own; a click raises only the event asset.
class TabTags : public Tab {
 public:
  engine::Ref<TagController> tagController;

  void TabClicked() override { raiseSelected(); }

  static void reflect(engine::TypeRegistry& r);
};
