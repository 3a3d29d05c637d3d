/*
 * Applies the inverse of a toggle to a canvas group or a graphic. Neither component keeps state:
 * each call reads the present isOn, so repeating a call gives the same result, and nothing is
 * applied before the first one.
 */
#include "game/ui/ToggleCanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace Tamsel::UI {

void ToggleCanvasGroup::Toggle() {
  engine::ui::CanvasGroup* group = offCanvas.get();
  engine::ui::Toggle* t = toggle.get();
  if (!group || !t) return;
  // The three settings move together, since a transparent group that still blocked the pointer
  // would swallow clicks meant for what lies beneath.
  group->alpha = t->isOn ? 0.f : 1.f;
  group->blocksPointer = !t->isOn;
  group->interactable = !t->isOn;
}

void ToggleGraphic::ToggleOff() {
  engine::ui::Graphic* g = offGraphic.get();
  engine::ui::Toggle* t = toggle.get();
  if (g && t) g->setEnabled(!t->isOn);
}

void ToggleCanvasGroup::reflect(engine::TypeRegistry& r) {
  r.type<ToggleCanvasGroup, engine::Component>("Tamsel.UI.ToggleCanvasGroup")
      .field<&ToggleCanvasGroup::offCanvas>("offCanvas")
      .field<&ToggleCanvasGroup::toggle>("toggle")
      .operation<&ToggleCanvasGroup::Toggle>("Toggle");
}

void ToggleGraphic::reflect(engine::TypeRegistry& r) {
  r.type<ToggleGraphic, engine::Component>("Tamsel.UI.ToggleGraphic")
      .field<&ToggleGraphic::offGraphic>("offGraphic")
      .field<&ToggleGraphic::toggle>("toggle")
      .operation<&ToggleGraphic::ToggleOff>("ToggleOff");
}

}  // namespace Tamsel::UI
