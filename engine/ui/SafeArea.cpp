/*
 * Registers a component type without fields or operations of its own.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/TypeBuilder.h"

namespace engine::ui {

void SafeArea::reflect(TypeRegistry& r) {
  r.type<SafeArea, Component>("engine.ui.SafeArea");
}

}  // namespace engine::ui
