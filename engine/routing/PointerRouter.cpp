/*
 * Turns the frame's pointer state into collider callbacks, and lets code supply that state through
 * ScriptedPointer. pressed_ links the frames: a press sets it, and drags and the release go to
 * that collider wherever the pointer has moved.
 */
#include "engine/routing/PointerRouter.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/Rigidbody.h"

namespace engine {
void PointerRouter::routePointer() {
  const PointerState& p = Runtime::current().input().pointer();
  if (p.wentDown) {
    // Cleared before the early returns, so a press that hits nothing leaves no earlier collider to
    // receive drags.
    pressed_ = nullptr;
    if (interfaceTakes && interfaceTakes(p.position)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Ray ray = camera->screenPointToRay(p.position);
    auto hit = Physics::raycast(ray.origin, ray.direction, camera->farClipPlane, camera->eventMask);
    if (!hit) return;
    pressed_ = hit->collider;
    hit->collider->forEachListener([](Component& c) { c.onPointerDown(); });
  } else if (p.isDown) {
    if (Collider* c = pressed_.get())
      c->forEachListener([](Component& comp) { comp.onPointerDrag(); });
  }
  // Separate from the branch above, so a press and release in one frame deliver both callbacks.
  if (p.wentUp) {
    if (Collider* c = pressed_.get())
      c->forEachListener([](Component& comp) { comp.onPointerUp(); });
    pressed_ = nullptr;
  }
}

void ScriptedPointer::beginFrame() {
  Input& in = Runtime::current().input();
  in.setPointer(position_, down_);
  for (auto [k, down] : keys_)
    in.setKey(k, down);
  // Key changes and text are applied once, while position_ and down_ persist across frames.
  keys_.clear();
  in.addText(typed_);
  typed_.clear();
}

}  // namespace engine
