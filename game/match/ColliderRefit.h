#pragma once

namespace engine {
class SceneObject;
}

// The physics builds a collider's shape when the collider joins its world and afterwards follows
// only the pose of its transform; re-joining makes the live colliders of `object` take its new
// scale. Touching bodies see the contact end and begin again.
void refitColliders(engine::SceneObject& object);
