/*
 * Puts the component into the render registry's settings list while it is enabled, and describes
 * its sky, ambient and skybox fields to the type registry.
 */
#include "engine/graphics/RenderSettings.h"

#include "engine/core/TypeBuilder.h"
#include "engine/graphics/RenderRegistry.h"

namespace engine {

void RenderSettings::onEnable() {
  graphics::registerLive(&graphics::RenderRegistry::settings, *this);
}

// If this was the first in the list, the next one that went live takes over.
void RenderSettings::onDisable() {
  graphics::unregisterLive(&graphics::RenderRegistry::settings, *this);
}

void RenderSettings::reflect(TypeRegistry& r) {
  r.type<RenderSettings, Component>("engine.RenderSettings")
      .field<&RenderSettings::skyTop>("skyTop")
      .field<&RenderSettings::skyBottom>("skyBottom")
      .field<&RenderSettings::ambientSky>("ambientSky")
      .field<&RenderSettings::ambientGround>("ambientGround")
      .field<&RenderSettings::skybox>("skybox");
}

}  // namespace engine
