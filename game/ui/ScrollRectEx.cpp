/*
 * Decides at the start of each drag whether the gesture belongs to this scroll view or to the drag
 * handlers above it. The choice is stored in routeToParent by beginDrag, followed by drag and
 * endDrag, and cleared at the end. The potential-drag call comes before the direction is known, so
 * it goes to both.
 */
#include "game/ui/ScrollRectEx.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>

namespace Tamsel::UI {

template <class F>
void ScrollRectEx::toAncestors(F&& f) {
  for (engine::Transform* t = transform().parent(); t; t = t->parent()) {
    // Handlers are gathered before the first call, so a callback that changes the object's
    // components does not disturb the loop over them. A reference that has become empty is skipped
    // below.
    std::vector<engine::Ref<engine::Component>> handlers;
    for (const auto& c : t->sceneObject().components()) {
      if (dynamic_cast<engine::ui::DragHandler*>(c.get())) handlers.emplace_back(c.get());
    }
    for (const auto& h : handlers) {
      if (engine::Component* c = h.get()) f(*dynamic_cast<engine::ui::DragHandler*>(c));
    }
  }
}

void ScrollRectEx::initializePotentialDrag(const engine::ui::PointerEvent& e) {
  toAncestors([&](engine::ui::DragHandler& h) { h.initializePotentialDrag(e); });
  ScrollView::initializePotentialDrag(e);
}

void ScrollRectEx::beginDrag(const engine::ui::PointerEvent& e) {
  const float dx = std::fabs(e.position.x - e.pressPosition.x);
  const float dy = std::fabs(e.position.y - e.pressPosition.y);
  // With vertical off, a drag of 4 across and 10 down goes to the ancestors. Equal distances stay
  // with this view.
  routeToParent = (!horizontal && dx > dy) || (!vertical && dy > dx);
  if (routeToParent) {
    toAncestors([&](engine::ui::DragHandler& h) { h.beginDrag(e); });
  } else {
    ScrollView::beginDrag(e);
  }
}

void ScrollRectEx::drag(const engine::ui::PointerEvent& e) {
  if (routeToParent) {
    toAncestors([&](engine::ui::DragHandler& h) { h.drag(e); });
  } else {
    ScrollView::drag(e);
  }
}

void ScrollRectEx::endDrag(const engine::ui::PointerEvent& e) {
  if (routeToParent) {
    toAncestors([&](engine::ui::DragHandler& h) { h.endDrag(e); });
  } else {
    ScrollView::endDrag(e);
  }
  routeToParent = false;
}

void ScrollRectEx::reflect(engine::TypeRegistry& r) {
  r.type<ScrollRectEx, engine::ui::ScrollView>("Tamsel.UI.ScrollRectEx")
      .field<&ScrollRectEx::routeToParent>("routeToParent");
}

}  // namespace Tamsel::UI
