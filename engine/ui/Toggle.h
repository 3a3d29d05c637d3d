// An on/off switch: a click flips isOn and invokes onValueChanged with the new state (entries
// without a constant receive it as a bool). The check graphic is shown exactly when on.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable {
 public:
  bool isOn = true;
  Ref<Graphic> checkGraphic;
  CallbackList onValueChanged;

  // Notifies only when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void pointerClicked(const PointerEvent&) override;
  void onEnable() override;
  // Shows or hides the check graphic; at every layout through refresh().
  void updateCheck();
  void refresh() override {
    Selectable::refresh();
    updateCheck();
  }
  static void reflect(TypeRegistry& r);
};

}  // namespace engine::ui
