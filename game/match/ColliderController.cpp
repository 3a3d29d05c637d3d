/*
 * Lets named events switch one collider, with the events linked only while this component is
 * enabled. Both handlers set a fixed state rather than toggling, so a repeated event changes
 * nothing.
 */
#include "game/match/ColliderController.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel {

void ColliderController::onEnable() {
  DoActive.Register(this, "Active");
  DoDeactive.Register(this, "Deactive");
}

void ColliderController::onDisable() {
  DoActive.Unregister();
  DoDeactive.Unregister();
}

void ColliderController::onStart() {
  // Overrides the collider's own enabled state, so with the default false it starts off until
  // "Active" arrives.
  if (colliderObj) colliderObj->setEnabled(activeOnStart);
}

void ColliderController::Active(const Objs&) {
  if (colliderObj) colliderObj->setEnabled(true);
}

void ColliderController::Deactive(const Objs&) {
  if (colliderObj) colliderObj->setEnabled(false);
}

void ColliderController::reflect(engine::TypeRegistry& r) {
  using Self = ColliderController;
  r.type<Self, engine::Component>("Tamsel.ColliderController")
      .field<&Self::activeOnStart>("activeOnStart")
      .field<&Self::DoActive>("DoActive")
      .field<&Self::DoDeactive>("DoDeactive")
      .field<&Self::colliderObj>("colliderObj")
      .handler<&Self::Active>("Active")
      .handler<&Self::Deactive>("Deactive");
}

}  // namespace Tamsel
