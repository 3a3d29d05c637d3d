// Greys out a panel while a toggle is on: the group goes transparent and ignores the pointer.
// Bound to the toggle's value-changed list ("Toggle").
#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace Tamsel::UI {

class ToggleCanvasGroup : public engine::Component {
 public:
  engine::Ref<engine::ui::CanvasGroup> offCanvas;
  engine::Ref<engine::ui::Toggle> toggle;

  void Toggle();

  static void reflect(engine::TypeRegistry& r);
};

// Shows a graphic exactly while a toggle is off ("ToggleOff").
class ToggleGraphic : public engine::Component {
 public:
  engine::Ref<engine::ui::Graphic> offGraphic;
  engine::Ref<engine::ui::Toggle> toggle;

  void ToggleOff();

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::UI
