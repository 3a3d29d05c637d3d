// Esc as the back key: it presses the button this component sits on when the button's menu is
// the current menu of its manager. Put on a page's back button, a popup's close button, the
// match's pause button and the pause popup's resume button, Esc goes back, closes, pauses and
// resumes. One press acts once: of the buttons that may take it, the one on the canvas drawn
// last (highest sorting order) does, the first of them on a tie. The choice is made in the
// update and the button pressed in the late update, so no press can open a menu whose button
// then takes the same press.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class BackKeyButton : public engine::Component {
 public:
  void onUpdate() override;
  void onLateUpdate() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  // The button, when it may take the key now; else nothing.
  engine::ui::Button* ready() const;
  int sortingOrder() const;

  bool chosen_ = false;
};
