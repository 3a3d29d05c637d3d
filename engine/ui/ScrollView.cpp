/*
 * Moves a content rectangle behind a viewport by writing its anchored position. A drag records its
 * starting point, then places the content from the total pointer movement; the late update
 * measures speed during the drag and afterwards glides or springs back. Each move goes through
 * moveContentTo, and the edge checks rest on contentBounds, which works in the viewport's units.
 * velocity_ and previousPosition_ carry the motion from frame to frame.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/SmoothDamp.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {
namespace {

// Lets the loops below treat x (0) and y (1) alike; this overload can be assigned through.
float& axis(Vec2& v, int i) {
  return i == 0 ? v.x : v.y;
}
float axis(const Vec2& v, int i) {
  return i == 0 ? v.x : v.y;
}

// Resistance past the edge: the further out, the less the content follows the pointer.
float rubberDelta(float overStretching, float viewSize) {
  // Written as a negation so that NaN is turned away along with zero and negative sizes.
  if (!(viewSize > 0)) return 0;
  // Grows ever more slowly and stays below viewSize. An overshoot of 100 in a view of 200 gives (1
  // - 1 / 1.275) * 200, about 43; the sign follows the overshoot.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.f : 1.f);
}

}  // namespace

RectTransform* ScrollView::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return getComponent<RectTransform>();
}

render::Rect ScrollView::contentBounds() const {
  const RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return {};
  const render::Rect& r = c->rect();
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{-lo.x, -lo.y};
  for (Vec2 corner :
       {Vec2{r.x, r.y}, Vec2{r.right(), r.y}, Vec2{r.right(), r.top()}, Vec2{r.x, r.top()}}) {
    // Goes through window pixels, so the content's own scale and rotation are taken into account.
    const Vec2 p = v->screenToLocal(c->toScreen().apply(corner));
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view counts as the view's size, grown about its pivot, so it rests
  // at the side its pivot names.
  const render::Rect view = v->rect();
  for (int i = 0; i < 2; ++i) {
    const float missing = axis(Vec2{view.width, view.height}, i) - (axis(hi, i) - axis(lo, i));
    if (missing > 0) {
      // For a view 300 high, content 100 high and pivot y 1, 200 is missing: all of it goes below
      // and none above, so the content rests at the top.
      axis(lo, i) -= missing * axis(c->pivot(), i);
      axis(hi, i) += missing * (1 - axis(c->pivot(), i));
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The shift lets a caller test a position before moving there. With a view from 0 to 100, content
// from 10 to 210 gives -10, and content from -120 to 80 gives 20. An axis that does not scroll
// stays 0.
Vec2 ScrollView::offsetToBounds(Vec2 shift) const {
  Vec2 offset{};
  const RectTransform* v = viewRect();
  if (movementType == MovementType::Unrestricted || !v || !content) return offset;
  const render::Rect bounds = contentBounds();
  const render::Rect& view = v->rect();
  const bool moves[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!moves[i]) continue;
    const float lo = (i == 0 ? bounds.x : bounds.y) + axis(shift, i);
    const float hi = (i == 0 ? bounds.right() : bounds.top()) + axis(shift, i);
    const float viewLo = i == 0 ? view.x : view.y;
    const float viewHi = i == 0 ? view.right() : view.top();
    // contentBounds is at least as large as the view, so a gap opens at one end at most and one
    // branch is enough.
    if (lo > viewLo) {
      axis(offset, i) = viewLo - lo;
    } else if (hi < viewHi) {
      axis(offset, i) = viewHi - hi;
    }
  }
  return offset;
}

Vec2 ScrollView::localPointer(Vec2 pixel) const {
  const RectTransform* v = viewRect();
  return v ? v->screenToLocal(pixel) : pixel;
}

void ScrollView::moveContentTo(Vec2 anchored) {
  RectTransform* c = content.get();
  if (!c) return;
  // Must come before layoutIn, which reads the anchored position.
  c->setAnchoredPosition(anchored);
  // Re-placed at once, so bounds read in the same frame see the move.
  if (const RectTransform* parent = c->parentRect())
    c->layoutIn(parent->rect(), parent->toScreen());
}

Vec2 ScrollView::normalizedPosition() const {
  const RectTransform* v = viewRect();
  if (!v || !content) return {};
  const render::Rect bounds = contentBounds();
  const render::Rect& view = v->rect();
  Vec2 out;
  for (int i = 0; i < 2; ++i) {
    const float hidden = (i == 0 ? bounds.width - view.width : bounds.height - view.height);
    const float viewLo = i == 0 ? view.x : view.y;
    const float lo = i == 0 ? bounds.x : bounds.y;
    // With a view from 0 to 100 and content from -50 to 250, 200 is hidden and the result is 50 /
    // 200 = 0.25. With nothing hidden the division is avoided and the answer is 0 or 1.
    axis(out, i) = hidden > 0 ? (viewLo - lo) / hidden : (viewLo > lo ? 1.f : 0.f);
  }
  return out;
}

void ScrollView::setNormalizedPosition(Vec2 position) {
  RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return;
  const render::Rect bounds = contentBounds();
  const render::Rect& view = v->rect();
  Vec2 anchored = c->anchoredPosition();
  for (int i = 0; i < 2; ++i) {
    const float hidden = (i == 0 ? bounds.width - view.width : bounds.height - view.height);
    // The inverse of normalizedPosition: 0.25 of 200 hidden units puts the content's lower edge 50
    // below the view's. The position is not limited to 0..1 here.
    const float wantLo = (i == 0 ? view.x : view.y) - axis(position, i) * hidden;
    axis(anchored, i) += wantLo - (i == 0 ? bounds.x : bounds.y);
  }
  moveContentTo(anchored);
  // Otherwise the next late update during a drag would take this jump for pointer speed.
  previousPosition_ = anchored;
}

// The other axis is read first and handed back, since the setter places both.
void ScrollView::setHorizontalNormalizedPosition(float x) {
  setNormalizedPosition({x, normalizedPosition().y});
}

void ScrollView::setVerticalNormalizedPosition(float y) {
  setNormalizedPosition({normalizedPosition().x, y});
}

void ScrollView::initializePotentialDrag(const PointerEvent&) {
  // A press stops a glide at once, even if no drag follows.
  velocity_ = {};
}

void ScrollView::beginDrag(const PointerEvent& e) {
  if (!content) return;
  dragging_ = true;
  // From the press, so the content stays under the finger once the drag threshold is passed.
  pointerStart_ = localPointer(e.pressPosition);
  contentStart_ = content->anchoredPosition();
}

void ScrollView::drag(const PointerEvent& e) {
  RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!dragging_ || !c || !v) return;
  // Measured from the start of the drag rather than added up per event, so rubber-band resistance
  // from one event does not build up in the next.
  const Vec2 moved = localPointer(e.position) - pointerStart_;
  Vec2 position = contentStart_ + moved;
  if (!horizontal) position.x = contentStart_.x;
  if (!vertical) position.y = contentStart_.y;
  const Vec2 offset = offsetToBounds(position - c->anchoredPosition());
  // Puts the content exactly at the edge, which is the final place for Clamped; Unrestricted has a
  // zero offset.
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    const Vec2 view{v->rect().width, v->rect().height};
    for (int i = 0; i < 2; ++i) {
      // Gives back part of the overshoot. Pulled 100 too far right in a view of 200, the offset is
      // -100, so the content ends about 43 past the edge.
      if (axis(offset, i) != 0) axis(position, i) -= rubberDelta(axis(offset, i), axis(view, i));
    }
  }
  moveContentTo(position);
}

void ScrollView::endDrag(const PointerEvent&) {
  dragging_ = false;
}

void ScrollView::onLateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = time().unscaledDeltaTime;
  // dt is a divisor below, so a frame without elapsed time is skipped.
  if (!(dt > 0)) return;
  const Vec2 offset = offsetToBounds({});
  // Content at rest within its edges is left alone, which avoids a new layout every frame.
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
      float& speed = axis(velocity_, i);
      if (movementType == MovementType::Elastic && axis(offset, i) != 0) {
        axis(position, i) = smoothDamp(axis(position, i), axis(position, i) + axis(offset, i),
                                       speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
      } else if (inertia) {
        // The power makes the slowing independent of frame rate: at 0.135, one second leaves 13.5%
        // of the speed, whether it passes in one frame or in many.
        speed *= std::pow(decelerationRate, dt);
        // Decay alone would approach zero without reaching it, so speeds under one unit per second
        // are cut off.
        if (std::abs(speed) < 1) speed = 0;
        axis(position, i) += speed * dt;
      } else {
        speed = 0;
      }
    }
    // A glide may have carried the new position past an edge; the shift checks it before the
    // content is moved.
    if (movementType == MovementType::Clamped)
      position = position + offsetToBounds(position - c->anchoredPosition());
    moveContentTo(position);
  }
  if (dragging_ && inertia) {
    const Vec2 now = (c->anchoredPosition() - previousPosition_) * (1 / dt);
    // Blends the newest speed into the old to smooth out jitter: a frame of 0.02 s counts for 20%.
    // The cap keeps frames longer than 0.1 s from overshooting the measured speed.
    velocity_ = velocity_ + (now - velocity_) * std::min(dt * 10, 1.f);
  }
  // Updated while gliding too, so a drag that starts later measures from where the content really
  // is.
  previousPosition_ = c->anchoredPosition();
}

void ScrollView::onDisable() {
  // A view disabled in mid-drag would otherwise still count as dragged when enabled again, and
  // would neither glide nor spring back.
  dragging_ = false;
  velocity_ = {};
}

void ScrollView::reflect(TypeRegistry& r) {
  // The numbers follow the order of MovementType in the header.
  r.enumeration<MovementType>("engine.ui.MovementType",
                              {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
  r.type<ScrollView, Component>("engine.ui.ScrollView")
      .field<&ScrollView::content>("content")
      .field<&ScrollView::viewport>("viewport")
      .field<&ScrollView::horizontal>("horizontal")
      .field<&ScrollView::vertical>("vertical")
      .field<&ScrollView::movementType>("movementType")
      .field<&ScrollView::elasticity>("elasticity")
      .field<&ScrollView::inertia>("inertia")
      .field<&ScrollView::decelerationRate>("decelerationRate")
      .operation<&ScrollView::StopMovement>("StopMovement")
      .operation<&ScrollView::setHorizontalNormalizedPosition>("SetHorizontalNormalizedPosition")
      .operation<&ScrollView::setVerticalNormalizedPosition>("SetVerticalNormalizedPosition");
}

}  // namespace engine::ui
