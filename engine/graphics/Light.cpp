/*
 * Keeps a light on the render registry's list of lights between onEnable and onDisable, and
 * registers its fields by name.
 */
#include "engine/graphics/Light.h"

#include "engine/core/TypeBuilder.h"
#include "engine/graphics/RenderRegistry.h"

namespace engine {

void Light::onEnable() {
  // The member pointer picks the list; onDisable must name the same one.
  graphics::registerLive(&graphics::RenderRegistry::lights, *this);
}

void Light::onDisable() {
  graphics::unregisterLive(&graphics::RenderRegistry::lights, *this);
}

void Light::reflect(TypeRegistry& r) {
  r.type<Light, Component>("engine.Light")
      .field<&Light::color>("color")
      .field<&Light::intensity>("intensity")
      .field<&Light::shadows>("shadows")
      .field<&Light::shadowStrength>("shadowStrength")
      .field<&Light::shadowSoftness>("shadowSoftness");
}

}  // namespace engine
