/*
 * Polls the pointer each frame and passes its changes to the shared TouchTrail, whose plane is set
 * once at start from this object's position.
 */
#include "game/presentation/TouchTrailFollower.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

void TouchTrailFollower::onStart() {
  if (touchTrail) touchTrail->Initialize(transform().position());
}

void TouchTrailFollower::onUpdate() {
  Kestrune::Visuals::TouchTrail* trail = touchTrail.get();
  if (!trail) return;
  const engine::PointerState& pointer = engine::runtime().input().pointer();
  const engine::Vec3 at{pointer.position.x, pointer.position.y, 0};
  // Going down, dragging and going up are tested in this order, so a tap within one frame still
  // begins and ends its trail. The cursor is moved before EndTrail clears the trail it copies
  // from.
  if (pointer.wentDown) trail->BeginTrail(at);
  if (pointer.isDown) trail->DragTrail(at);
  if (engine::Transform* c = cursor.get(); c && trail->trail)
    c->setPosition(trail->trail->transform().position());
  if (pointer.wentUp) trail->EndTrail();
}

void TouchTrailFollower::onDisable() {
  // Once disabled, this object no longer polls for the release, so the trail is ended here.
  if (touchTrail) touchTrail->EndTrail();
}

void TouchTrailFollower::reflect(engine::TypeRegistry& r) {
  r.type<TouchTrailFollower, engine::Component>("TouchTrailFollower")
      .field<&TouchTrailFollower::touchTrail>("touchTrail")
      .field<&TouchTrailFollower::cursor>("cursor");
}
