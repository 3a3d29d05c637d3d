/*
 * Computes where an interface rectangle lies, both in its own units and in window pixels. Layout
 * stores the rectangle, the matrix to pixels and its inverse; the point and bounds queries only
 * read these, so they answer for the last layout. Changed inputs do not move anything by
 * themselves: they put the rectangle on its canvas's list.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

render::Transform2D inverse(const render::Transform2D& m) {
  const float det = m.a * m.d - m.b * m.c;
  if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};  // collapsed: every point maps to 0
  const float inv = 1 / det;
  render::Transform2D r{m.d * inv, -m.b * inv, -m.c * inv, m.a * inv, 0, 0};
  // Undoes the translation after the inverse scale and rotation. With scale 2 and tx 100, r.a is
  // 0.5 and r.tx is -50, so pixel 100 maps back to 0.
  r.tx = -(r.a * m.tx + r.c * m.ty);
  r.ty = -(r.b * m.tx + r.d * m.ty);
  return r;
}

Vec2 mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

// Needs the parent's rectangle and matrix to be current. Example along x: a parent from -100 to
// 100, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset give span 200, size 180, pivot
// point 0 and a rectangle from -90 to 90.
void RectTransform::layoutIn(const render::Rect& parent,
                             const render::Transform2D& parentToScreen) {
  const Vec2 origin{parent.x, parent.y};
  const Vec2 extent{parent.width, parent.height};
  const Vec2 low = origin + mul(anchorMin_, extent);
  const Vec2 high = origin + mul(anchorMax_, extent);
  const Vec2 span = high - low;
  const Vec2 size = span + sizeDelta_;
  const Vec2 at = low + mul(span, pivot_) + anchoredPosition_;
  rect_ = {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};

  const Transform& t = transform();
  const Vec3 scale = t.localScale();
  // The angle is read from where the rotation takes the x axis, seen in the xy plane.
  const Vec3 xAxis = t.localRotation() * Vec3::right();
  const float angle = std::atan2(xAxis.y, xAxis.x);
  render::Transform2D local = render::Transform2D::scaleRotate({}, {scale.x, scale.y}, angle);
  // The pivot is the origin of the element's own units, so the translation is just the pivot's
  // place in the parent. Scale and rotation therefore act about the pivot.
  local.tx = at.x;
  local.ty = at.y;
  toScreen_ = parentToScreen * local;
  fromScreen_ = inverse(toScreen_);
}

// Anchors, pivot and the Transform's pose are ignored here; the caller decides both rectangle and
// mapping.
void RectTransform::layoutAsRoot(const render::Rect& rect, const render::Transform2D& toScreen) {
  rect_ = rect;
  toScreen_ = toScreen;
  fromScreen_ = inverse(toScreen_);
}

render::Rect RectTransform::screenRect() const {
  // All four corners are needed because rotation can make any of them the extreme: a 200 by 100
  // rectangle turned by 90 degrees has bounds of 100 by 200.
  const Vec2 corners[4] = {
      toScreen_.apply({rect_.x, rect_.y}), toScreen_.apply({rect_.right(), rect_.y}),
      toScreen_.apply({rect_.right(), rect_.top()}), toScreen_.apply({rect_.x, rect_.top()})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenCenter() const {
  return toScreen_.apply({rect_.x + rect_.width / 2, rect_.y + rect_.height / 2});
}

Vec2 RectTransform::screenToLocal(Vec2 pixel) const {
  return fromScreen_.apply(pixel);
}

bool RectTransform::containsScreenPoint(Vec2 pixel) const {
  // Tested in the element's own units, where the rectangle is upright, so a rotated element is hit
  // by its true shape and not by its screen bounds.
  const Vec2 p = screenToLocal(pixel);
  // Both edges included, so a one-pixel-wide element at a pixel centre can be hit.
  return p.x >= rect_.x && p.x <= rect_.right() && p.y >= rect_.y && p.y <= rect_.top();
}

Canvas* RectTransform::canvas() const {
  return canvas_.get();
}

// Asks the direct parent object only; null means no parent or a parent without a RectTransform.
RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->sceneObject().getComponent<RectTransform>() : nullptr;
}

void RectTransform::inputsChanged() {
  if (queued_) return;
  // Without a canvas the flag stays false, so a later write can still queue the rectangle once it
  // has one.
  if (Canvas* c = canvas_.get()) {
    c->changedRects_.emplace_back(this);
    queued_ = true;
  }
}

void RectTransform::reflect(TypeRegistry& r) {
  // Passed with each field so that writes through the registry queue a layout as the setters do.
  constexpr auto written = &RectTransform::inputsChanged;
  r.type<RectTransform, Component>("engine.ui.RectTransform")
      .field<&RectTransform::anchorMin_, written>("anchorMin")
      .field<&RectTransform::anchorMax_, written>("anchorMax")
      .field<&RectTransform::pivot_, written>("pivot")
      .field<&RectTransform::anchoredPosition_, written>("anchoredPosition")
      .field<&RectTransform::sizeDelta_, written>("sizeDelta");
}

}  // namespace engine::ui
