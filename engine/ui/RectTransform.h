// The rectangle of an interface element, placed relative to its parent's rectangle:
//
//   anchor corners  = parent rect min + anchorMin / anchorMax * parent size
//   size            = (anchor corners' distance) + sizeDelta
//   pivot point     = anchor corners' point at `pivot` + anchoredPosition
//
// The object's Transform contributes its local scale (x, y) and its rotation about z, both about
// the pivot. Units are canvas units: the root Canvas maps them to window pixels (origin
// bottom-left, y up). UiSystem lays the rectangles out again when something they depend on
// changed; the computed values below are those of the last layout. Every write of the inputs
// (the setters, the registry's fields, the transform's pose and children) tells the canvas, so
// layout looks only at rectangles that may have changed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vec2 v) { set(anchorMin_, v); }
  void setAnchorMax(Vec2 v) { set(anchorMax_, v); }
  void setPivot(Vec2 v) { set(pivot_, v); }
  void setAnchoredPosition(Vec2 v) { set(anchoredPosition_, v); }
  void setSizeDelta(Vec2 v) { set(sizeDelta_, v); }

  // The rectangle in its own units, relative to the pivot (x, y is the lower-left corner).
  const render::Rect& rect() const { return rect_; }
  Vec2 size() const { return {rect_.width, rect_.height}; }
  // Own units to window pixels.
  const render::Transform2D& toScreen() const { return toScreen_; }
  // The window-pixel bounds of the rectangle (exact when not rotated).
  render::Rect screenRect() const;
  Vec2 screenCenter() const;
  // Window pixels to own units (relative to the pivot).
  Vec2 screenToLocal(Vec2 pixel) const;
  bool containsScreenPoint(Vec2 pixel) const;

  // The nearest rectangle above this one; null at a canvas root.
  RectTransform* parentRect() const;
  // The root canvas this element was last laid out under; null when under none.
  Canvas* canvas() const;
  // What the enclosing canvas groups (and its own) leave of it, as of the last layout.
  float groupAlpha() const { return groupAlpha_; }
  bool groupInteractable() const { return groupInteractable_; }
  bool groupBlocksPointer() const { return groupBlocks_; }
  // The window-pixel rectangle a scroll view's viewport clips it to, if any.
  const render::Rect* clipRect() const { return clipped_ ? &clip_ : nullptr; }

  // Places this rectangle inside `parent` (the parent's own rect) whose own units map to pixels
  // by `parentToScreen`. Called by UiSystem, parents before children.
  void layoutIn(const render::Rect& parent, const render::Transform2D& parentToScreen);
  // Makes this rectangle exactly `rect` in pixel-scaled units (a root canvas fills the screen).
  void layoutAsRoot(const render::Rect& rect, const render::Transform2D& toScreen);

  void onTransformChanged() override { inputsChanged(); }
  static void reflect(TypeRegistry& r);

 private:
  friend class UiSystem;
  void set(Vec2& field, Vec2 v) {
    if (field == v) return;
    field = v;
    inputsChanged();
  }
  // Something layout reads of this rectangle may have changed: it tells the canvas it was last
  // laid out under (once until that canvas's next layout looks).
  void inputsChanged();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  render::Rect rect_{};
  render::Transform2D toScreen_{};
  render::Transform2D fromScreen_{};
  Ref<Canvas> canvas_;
  float groupAlpha_ = 1;
  bool groupInteractable_ = true;
  bool groupBlocks_ = true;
  bool clipped_ = false;
  render::Rect clip_{};  // window pixels, when clipped_

  // What the last layout placed this rectangle from: layout is redone when any of it changes.
  struct LayoutInputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    std::uint32_t poseVersion = 0;
    std::size_t children = 0;
    friend bool operator==(const LayoutInputs&, const LayoutInputs&) = default;
  };
  LayoutInputs layoutInputs() const {
    const Transform& t = transform();
    return {anchorMin_,      anchorMax_,         pivot_, anchoredPosition_, sizeDelta_,
            t.poseVersion(), t.children().size()};
  }
  LayoutInputs laidOutFrom_{};
  int laidOutIndex_ = -1;  // in its canvas's elements, as of the last layout
  bool queued_ = false;    // on canvas_'s list of changed rectangles
};

}  // namespace engine::ui
