/*
 * Finds the sky settings and the backdrop by searching the running scene on each call, so callers
 * hold no references and a missing piece is simply skipped.
 */
#include "game/presentation/SceneLook.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"

namespace SceneLook {

void SetSky(engine::Material* sky) {
  if (auto* settings = engine::runtime().findFirst<engine::RenderSettings>())
    settings->skybox = sky;
}

void SetBackgroundOverlay(engine::Material* overlay) {
  engine::SceneObject* backdrop = engine::runtime().findObjectWithTag("BackgroundOverlay");
  if (!backdrop) return;
  if (auto* renderer = backdrop->getComponent<engine::MeshRenderer>())
    renderer->setMaterial(overlay);
}

// Takes the level overlay, not the theme's menu overlay. A theme without a sky passes null on,
// which replaces the sky set before.
void DressLevel(const SOE_ThemeData& theme) {
  SetSky(theme.skyBox.get());
  SetBackgroundOverlay(theme.levelBackgroundOverlay.get());
}

}  // namespace SceneLook
