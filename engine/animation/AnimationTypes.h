#pragma once

namespace engine {
class TypeRegistry;
// Registers the animation classes (clips, controllers, the Animator) and the easing curves. Needs
// engine.Component and engine.DataAsset registered first. Safe to call again.
void registerAnimationTypes(TypeRegistry& registry);
}  // namespace engine
