/*
 * Animates a press by moving the object a little each frame between its rest position and a target
 * offset along y. The handlers only choose a phase and enable the component; onUpdate does the
 * moving and disables the component once there is nothing left to do. Phase 0 heads for the
 * target, phase 1 heads back, and 2 means at rest. Both positions come from the first enable and
 * are then fixed.
 */
#include "game/timing/Suspension.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// An interface element moves by its anchored position (its transform's position does not place
// it); anything else by its local position.
engine::Vec3 positionOf(engine::Component& c) {
  if (auto* rect = c.getComponent<engine::ui::RectTransform>())
    return {rect->anchoredPosition().x, rect->anchoredPosition().y, 0};
  return c.transform().localPosition();
}

void setPosition(engine::Component& c, engine::Vec3 p) {
  if (auto* rect = c.getComponent<engine::ui::RectTransform>()) {
    rect->setAnchoredPosition({p.x, p.y});
  } else {
    c.transform().setLocalPosition(p);
  }
}

engine::Vec3 moveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  const engine::Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Landing exactly on the goal prevents overshoot, and the zero test keeps the division below
  // from dividing by zero. Going from y 0 to -0.2 with a step of 0.05 gives k = 0.25 and y =
  // -0.05.
  if (length <= maxStep || length == 0) return to;
  const float k = maxStep / length;
  return {from.x + d.x * k, from.y + d.y * k, from.z + d.z * k};
}

}  // namespace

void Suspension::onCreate() {
  DoActive.Register(this, "Activate");
  DoRelease.Register(this, "Release");
  DoDeactive.Register(this, "Deactivate");
  setEnabled(false);  // at rest until pressed
}

void Suspension::onDestroy() {
  DoActive.Unregister();
  DoRelease.Unregister();
  DoDeactive.Unregister();
}

void Suspension::onEnable() {
  // Captured once only: a Release enables the component while the object is held down, and
  // capturing again would make the pressed position the new rest position.
  if (placed_) return;
  placed_ = true;
  initialPosition_ = positionOf(*this);
  targetPosition_ = initialPosition_;
  targetPosition_.y += suspensionOffset;
}

void Suspension::Activate(const Objs&) {
  // Only the phase changes, so a press during the return turns round from the current position
  // without a jump.
  phase_ = 0;
  setEnabled(true);
}

void Suspension::Release(const Objs&) {
  phase_ = 1;
  setEnabled(true);
}

void Suspension::onUpdate() {
  const float step = suspensionSpeed * engine::time().deltaTime;
  engine::Vec3 p = positionOf(*this);
  if (phase_ == 1) {
    p = moveTowards(p, initialPosition_, step);
    // This test and the one for the bottom compare y in one direction each, which relies on
    // suspensionOffset being negative.
    if (p.y >= initialPosition_.y) {
      p = initialPosition_;
      phase_ = 2;
    }
    setPosition(*this, p);
  } else if (phase_ < 2) {
    p = moveTowards(p, targetPosition_, step);
    const bool bottom = p.y <= targetPosition_.y;
    if (bottom) p = targetPosition_;
    setPosition(*this, p);
    if (bottom) {
      if (!autoSpring) {
        setEnabled(false);  // held down until "Release"
        return;
      }
      // Moves on to phase 1, so the way back starts on the next frame and not in this one.
      ++phase_;
    }
  }
  if (phase_ >= 2) setEnabled(false);
}

void Suspension::reflect(engine::TypeRegistry& r) {
  r.type<Suspension, engine::Component>("Suspension")
      .field<&Suspension::suspensionOffset>("suspensionOffset")
      .field<&Suspension::suspensionSpeed>("suspensionSpeed")
      .field<&Suspension::autoSpring>("autoSpring")
      .field<&Suspension::DoActive>("DoActive")
      .field<&Suspension::DoRelease>("DoRelease")
      .field<&Suspension::DoDeactive>("DoDeactive")
      .handler<&Suspension::Activate>("Activate")
      .handler<&Suspension::Release>("Release")
      .handler<&Suspension::Deactivate>("Deactivate")
      .operation<&Suspension::Press>("Press");
}
