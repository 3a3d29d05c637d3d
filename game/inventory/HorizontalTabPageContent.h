// A page of a horizontal page view that names itself: when the view makes it the current page,
// or it stops being that, it raises OnActive / OnDeactive with [page, pageName] (linked, for the
// shop, to the tab controller's "SelectTab", which selects the tab of that name). The view tells
// its pages their state at every measuring pass; a page speaks only when its state changes, so a
// drag does not select the same tab again at every frame.
#pragma once

#include "game/core/EventObject.h"
#include "game/ui/HorizontalScrollContent.h"

#include <optional>
#include <string>

class HorizontalTabPageContent : public Tamsel::UI::HorizontalScrollContent {
 public:
  std::string pageName;
  engine::Ref<Tamsel::Events::EventObject> OnActive, OnDeactive;

  void Active() override;
  void Deactive() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void announce(bool current);

  std::optional<bool> current_;  // unknown until the view first tells
};
