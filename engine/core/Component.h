// Behaviour attached to a scene object. The runtime calls the lifecycle callbacks below; the
// order is behaviour the game depends on (see SceneObject.cpp for where it is decided).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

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
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onPhysicsUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Physics notices, delivered after each physics step to the components of both objects.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter2D(Collider2D&) {}
  virtual void onTriggerExit2D(Collider2D&) {}
  virtual void onCollisionEnter2D(const Collision2D&) {}
  virtual void onCollisionExit2D(const Collision2D&) {}

  // Pointer notices for the collider this object was hit on.
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}

  // Application notices.
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class ContentLoader;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable ran and onDisable has not
  bool destroyRan_ = false;
  std::size_t updateSlot_ = 0;  // index in the runtime's list of live components
};

}  // namespace engine
