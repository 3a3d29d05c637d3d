/*
 * Fits an object to the main camera's view width by two routes: the rectangle from the frustum's
 * width at its depth, the sprite from a screen corner turned into a world position. Both measure
 * once, so later changes of camera or window size are not followed.
 */
#include "game/presentation/StretchToScreen.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/CameraUtility.h"

#include <cmath>

void StretchRectTransformToScreen::onCreate() {
  const engine::Camera* camera = engine::Camera::main();
  auto* rect = sceneObject().getComponent<engine::ui::RectTransform>();
  if (!camera || !rect) return;
  // Measured along world z alone, which is the view depth for a camera that looks along z; abs
  // lets the object lie on either side.
  const float distance = std::abs(camera->transform().position().z - transform().position().z);
  rect->setSizeDelta(
      {Tamsel::Utility::CameraUtility::GetFrustumWidth(*camera, distance), rect->sizeDelta().y});
}

void StretchRectTransformToScreen::reflect(engine::TypeRegistry& r) {
  r.type<StretchRectTransformToScreen, engine::Component>("StretchRectTransformToScreen");
}

void StretchSpriteToScreen::onStart() {
  spriteRenderer = sceneObject().getComponent<engine::SpriteRenderer>();
  const engine::Camera* camera = engine::Camera::main();
  if (!spriteRenderer || !camera) return;
  // The corner is half the width from the centre: at x = 2.8 the sprite becomes 5.6 wide. A depth
  // of 0 will do for an orthographic view, where a pixel's sideways position does not change with
  // depth.
  const engine::Vec3 corner = camera->screenToWorldPoint(
      {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()), 0});
  spriteRenderer->size.x = 2 * corner.x;
}

void StretchSpriteToScreen::reflect(engine::TypeRegistry& r) {
  r.type<StretchSpriteToScreen, engine::Component>("StretchSpriteToScreen");
}
