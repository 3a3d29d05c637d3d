// A scrolling view: dragging moves `content` (a child of `viewport`, by default the view's own
// rectangle) horizontally and/or vertically. Past the content's edges the movement is
// Unrestricted, Elastic (it stretches with resistance and springs back in about `elasticity`
// seconds) or Clamped. Released with speed, the content glides on when `inertia` is set, slowing
// by `decelerationRate` per second. The viewport clips what is drawn and hit under it.
// Normalised positions run 0..1 across the scrollable range: (0, 0) shows the content's
// lower-left corner.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/PointerHandlers.h"

#include <cstdint>

namespace engine::ui {

class RectTransform;

enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public DragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: the view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  RectTransform* viewRect() const;
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float x);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float y);
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  void initializePotentialDrag(const PointerEvent& e) override;
  void beginDrag(const PointerEvent& e) override;
  void drag(const PointerEvent& e) override;
  void endDrag(const PointerEvent& e) override;

  // Inertia and springing back, on real frame time.
  void onLateUpdate() override;
  void onDisable() override;
  static void reflect(TypeRegistry& r);

 private:
  // The content's bounds in the viewport's units, relative to the viewport's own rect.
  render::Rect contentBounds() const;
  // How far the content must move (in the content parent's units) to sit within the viewport.
  Vec2 offsetToBounds(Vec2 shift) const;
  Vec2 localPointer(Vec2 pixel) const;
  void moveContentTo(Vec2 anchored);

  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 previousPosition_{};
  Vec2 velocity_{};
  bool dragging_ = false;
};

}  // namespace engine::ui
