// A push button: a click (press and release over it while interactable) invokes onClick.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  CallbackList onClick;

  void pointerClicked(const PointerEvent&) override;
  static void reflect(TypeRegistry& r);
};

}  // namespace engine::ui
