/*
 * Registers the 3D and 2D contact relays with the type registry through one shared template, so
 * both expose the same mask, event assets and named events.
 */
#include "game/core/OnColliderCallback.h"

#include "engine/core/TypeBuilder.h"

namespace {
// Works for both relays because the members come from their common base. The `template` keyword is
// required in the chain since the builder's type depends on Relay.
template <class Relay>
void reflectRelay(engine::TypeRegistry& r, const char* name) {
  r.type<Relay, engine::Component>(name)
      .template field<&Relay::colliderMask>("colliderMask")
      .template field<&Relay::TriggerEnter>("TriggerEnter")
      .template field<&Relay::TriggerExit>("TriggerExit")
      .template field<&Relay::CollisionEnter>("CollisionEnter")
      .template field<&Relay::CollisionExit>("CollisionExit")
      .template event<&Relay::TriggerEnterEvent>("TriggerEnterEvent")
      .template event<&Relay::TriggerExitEvent>("TriggerExitEvent")
      .template event<&Relay::CollisionEnterEvent>("CollisionEnterEvent")
      .template event<&Relay::CollisionExitEvent>("CollisionExitEvent");
}
}  // namespace

void OnColliderCallback::reflect(engine::TypeRegistry& r) {
  reflectRelay<OnColliderCallback>(r, "OnColliderCallback");
}
void OnCollider2DCallback::reflect(engine::TypeRegistry& r) {
  reflectRelay<OnCollider2DCallback>(r, "OnCollider2DCallback");
}
