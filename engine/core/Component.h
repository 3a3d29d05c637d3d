// Behaviour attached to a scene object. The runtime calls the lifecycle callbacks below; the
// order is behaviour the game depends on (see SceneObject.cpp for where it is decided).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstdint>

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

class Component : public Object {
 public:
  SceneObject& sceneObject() const { return *object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy: the state in which it gets updates.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* getComponent() const;

  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Lifecycle callbacks, in the order the runtime calls them:
  //   onCreate   once, when the object first exists active (after every field is set);
  //   onEnable   each time it becomes active and enabled;
  //   onStart    once, before its first update after the first enable;
  //   onPhysicsUpdate, onUpdate, onLateUpdate while active and enabled;
  //   onDisable  each time it stops being active and enabled (also before destruction);
  //   onDestroy  once, when destroyed, if onCreate ran.
  // The empty defaults of the per-frame callbacks note that they were reached, so that the
  // runtime stops calling them on this component (an override never calls them).
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() { idles(FrameCall::Update); }
  virtual void onPhysicsUpdate() { idles(FrameCall::PhysicsUpdate); }
  virtual void onLateUpdate() { idles(FrameCall::LateUpdate); }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Physics notices, delivered after each physics step to the components of both objects.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  // The empty defaults of the collision notices note that they were reached, so that the physics
  // scene builds no contact record for a component that does nothing with it (an override
  // never calls them).
  virtual void onCollisionEnter(const Collision&) { ignores(CollisionNotice::Enter); }
  virtual void onCollisionStay(const Collision&) { ignores(CollisionNotice::Stay); }
  virtual void onCollisionExit(const Collision&) { ignores(CollisionNotice::Exit); }
  enum class CollisionNotice : std::uint8_t { Enter, Stay, Exit };
  // False once this component's class was seen to keep the empty default for the notice.
  bool mayHear(CollisionNotice notice) const {
    return !(ignoredCollisions_ & (1u << static_cast<unsigned>(notice)));
  }
  virtual void onTriggerEnter2D(Collider2D&) {}
  virtual void onTriggerExit2D(Collider2D&) {}
  virtual void onCollisionEnter2D(const Collision2D&) {}
  virtual void onCollisionExit2D(const Collision2D&) {}

  // Pointer notices for the collider this object was hit on.
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}

  // Its transform's pose was set or its children changed, when it is the transform's observer
  // (Transform::setObserver).
  virtual void onTransformChanged() {}

  // Application notices.
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}

 private:
  // The runtime's lists of live components: every one, and those still called each frame for
  // one callback.
  enum class FrameCall : std::uint8_t { PhysicsUpdate, Update, LateUpdate };
  static constexpr std::size_t kFrameCalls = 3;
  static constexpr std::size_t kLiveLists = kFrameCalls + 1;  // the last holds every one
  void idles(FrameCall call) {
    idleCalls_ |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(call));
  }
  bool isIdle(std::size_t list) const { return list < kFrameCalls && (idleCalls_ & (1u << list)); }
  void ignores(CollisionNotice notice) {
    ignoredCollisions_ |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(notice));
  }
  friend class SceneObject;
  friend class Runtime;
  friend class ContentLoader;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  std::uint8_t ignoredCollisions_ = 0;  // bits of CollisionNotice
  std::uint8_t idleCalls_ = 0;          // bits of FrameCall
  bool live_ = false;                   // onEnable ran and onDisable has not
  bool destroyRan_ = false;
  std::array<std::uint32_t, kLiveLists> liveSlots_{};  // index in each of the runtime's lists
  std::uint32_t pendingSlot_ = 0;  // index in the runtime's list of components to start
};

}  // namespace engine
