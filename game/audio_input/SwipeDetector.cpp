/*
 * Measures pointer movement from a press point and turns it into swipe and tap notices. For a
 * swipe, OnDragBegin stores the press position, OnDragging reports the moving pointer, and
 * OnDragEnded raises the end notice if the drag was long enough. Static helpers reduce a vector to
 * one of four directions. TapDetector keeps its own press position and a clock that onUpdate
 * advances between OnTapDown and OnTapUp.
 */
#include "game/audio_input/SwipeDetector.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"

#include <cmath>

namespace Tamsel {

engine::Vec3 SwipeDetector::pointerPosition() {
  const engine::Vec2 p = engine::runtime().input().pointer().position;
  return {p.x, p.y, 0};
}

void SwipeDetector::OnDragBegin() {
  pressPosition = pointerPosition();
  if (OnSwipeStarted) OnSwipeStarted->Invoke(Objs{engine::Value(this), pressPosition});
}

void SwipeDetector::OnDragging() {
  if (OnSwipping) OnSwipping->Invoke(Objs{engine::Value(this), pointerPosition()});
}

void SwipeDetector::OnDragEnded() {
  const engine::Vec3 d = GetSwipeDirection();
  const float length = d.length();
  // The second test prevents a division by zero below when minThershold is 0 and the pointer has
  // not moved.
  if (length < minThershold || length <= 0) return;
  // A drag of (30, 40) is sent with length 50 and unit direction (0.6, 0.8).
  if (OnSwipeEnded) OnSwipeEnded->Invoke(Objs{engine::Value(this), d * (1 / length), d, length});
}

engine::Vec3 SwipeDetector::GetSwipeDirection() const {
  return pointerPosition() - pressPosition;
}

SwipeDirection SwipeDetector::GetSwipeEnum(engine::Vec3 swipeDir) {
  // The larger component decides, and a tie counts as vertical: (5, 5) is Up, and a zero vector is
  // Down.
  if (std::abs(swipeDir.x) > std::abs(swipeDir.y))
    return swipeDir.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
  return swipeDir.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

engine::Vec3 SwipeDetector::GetFourSwipeDirection(float a, float b) {
  if (std::abs(a) > std::abs(b)) return a > 0 ? engine::Vec3{1, 0, 0} : engine::Vec3{-1, 0, 0};
  // The second value becomes a step along z, not y, because the result is a board direction.
  return b > 0 ? engine::Vec3{0, 0, 1} : engine::Vec3{0, 0, -1};
}

engine::Vec3 SwipeDetector::GetFourSwipeDirection(engine::Vec3 dragVector) {
  return GetFourSwipeDirection(dragVector.x, dragVector.y);
}

engine::Vec3 SwipeDetector::GetFourSwipeDirection(engine::Vec3 swipeDir,
                                                  const engine::Transform& target) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return GetFourSwipeDirection(swipeDir);
  const engine::Transform& eye = camera->transform();
  engine::Vec3 forward = eye.forward();
  // A camera looking straight down has no x or z in its forward axis, which would lose the
  // vertical part of the swipe. When its up axis is within about 41 degrees of the target's
  // forward line (cosine above 0.75), up is used instead.
  if (std::abs(dot(eye.up(), target.forward())) > 0.75f) forward = eye.up();
  const engine::Vec3 v = forward.normalized() * swipeDir.y + eye.right().normalized() * swipeDir.x;
  return GetFourSwipeDirection(v.x, v.z);
}

void SwipeDetector::reflect(engine::TypeRegistry& r) {
  r.enumeration<SwipeDirection>("Tamsel.SwipeDirection",
                                {{"Up", 0}, {"Down", 1}, {"Right", 2}, {"Left", 3}});
  using Self = SwipeDetector;
  r.type<Self, engine::Component>("Tamsel.SwipeDetector")
      .field<&Self::minThershold>("minThershold")
      .field<&Self::OnSwipeStarted>("OnSwipeStarted")
      .field<&Self::OnSwipping>("OnSwipping")
      .field<&Self::OnSwipeEnded>("OnSwipeEnded")
      .operation<&Self::OnDragBegin>("OnDragBegin")
      .operation<&Self::OnDragging>("OnDragging")
      .operation<&Self::OnDragEnded>("OnDragEnded");
}

void TapDetector::onUpdate() {
  if (isTapDown) timeCount += engine::time().deltaTime;
}

void TapDetector::OnTapDown() {
  isTapDown = true;
  timeCount = 0;
  tapPosition = SwipeDetector::pointerPosition();
  if (DoTapDown) DoTapDown->Invoke(Objs{engine::Value(this), tapPosition});
}

void TapDetector::OnTapUp() {
  isTapDown = false;
  // Both limits are inclusive. Distance is measured from press to release only, so a pointer that
  // strayed and came back still counts as a tap.
  if (timeCount <= maxTapTime && GetSwipeDirection().length() <= maxDistance && DoTapUp)
    DoTapUp->Invoke(Objs{engine::Value(this), tapPosition});
}

engine::Vec3 TapDetector::GetSwipeDirection() const {
  return SwipeDetector::pointerPosition() - tapPosition;
}

void TapDetector::reflect(engine::TypeRegistry& r) {
  using Self = TapDetector;
  r.type<Self, engine::Component>("Tamsel.TapDetector")
      .field<&Self::DoTapDown>("DoTapDown")
      .field<&Self::DoTapUp>("DoTapUp")
      .field<&Self::maxTapTime>("maxTapTime")
      .field<&Self::maxDistance>("maxDistance")
      .operation<&Self::OnTapDown>("OnTapDown")
      .operation<&Self::OnTapUp>("OnTapUp");
}

}  // namespace Tamsel
