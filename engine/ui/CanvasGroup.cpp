/*
 * Registers the group's opacity and pointer switches as named fields; the values are not applied
 * to anything here.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/TypeBuilder.h"

namespace engine::ui {

void CanvasGroup::reflect(TypeRegistry& r) {
  r.type<CanvasGroup, Component>("engine.ui.CanvasGroup")
      .field<&CanvasGroup::alpha>("alpha")
      .field<&CanvasGroup::interactable>("interactable")
      .field<&CanvasGroup::blocksPointer>("blocksPointer");
}

}  // namespace engine::ui
