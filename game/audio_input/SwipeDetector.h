// Turns drags on an interface element into swipe notices; the element's drag events call the
// three entry points. Positions are the pointer's, in pixels (z 0).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/EventObject.h"

namespace Tamsel {

enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

class SwipeDetector : public engine::Component {
 public:
  float minThershold = 0;                           // shortest drag that counts, pixels
  engine::Ref<Events::EventObject> OnSwipeStarted;  // [this, press position]
  engine::Ref<Events::EventObject> OnSwipping;      // [this, pointer position]
  engine::Ref<Events::EventObject> OnSwipeEnded;    // [this, unit direction, drag, length]
  engine::Vec3 pressPosition{};

  void OnDragBegin();
  void OnDragging();
  void OnDragEnded();
  engine::Vec3 GetSwipeDirection() const;

  static SwipeDirection GetSwipeEnum(engine::Vec3 swipeDir);
  static engine::Vec3 GetFourSwipeDirection(float a, float b);
  static engine::Vec3 GetFourSwipeDirection(engine::Vec3 dragVector);
  // A screen swipe as a board direction seen from the main camera.
  static engine::Vec3 GetFourSwipeDirection(engine::Vec3 swipeDir, const engine::Transform& target);

  // The primary pointer's position now.
  static engine::Vec3 pointerPosition();

  static void reflect(engine::TypeRegistry& r);
};

// A press and a short, nearly motionless release on an interface element.
class TapDetector : public engine::Component {
 public:
  engine::Ref<Events::EventObject> DoTapDown;  // [this, press position]
  engine::Ref<Events::EventObject> DoTapUp;    // [this, press position]
  engine::Vec3 tapPosition{};
  float timeCount = 0;
  float maxTapTime = 1;   // seconds
  float maxDistance = 1;  // pixels
  bool isTapDown = false;

  void OnTapDown();
  void OnTapUp();
  engine::Vec3 GetSwipeDirection() const;

  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel
