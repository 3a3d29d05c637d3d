/*
 * Switches each live collider off and on again in turn.
 */
#include "game/match/ColliderRefit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/components/Collider.h"

void refitColliders(engine::SceneObject& object) {
  for (engine::Collider* c : object.getComponents<engine::Collider>()) {
    // Without this test, a disabled collider would end up switched on.
    if (!c->isActiveAndEnabled()) continue;
    c->setEnabled(false);
    c->setEnabled(true);
  }
}
