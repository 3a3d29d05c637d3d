/*
 * Compares the mesh's height with the camera's view height once at start and corrects the local z
 * scale by their ratio; later camera changes are not followed.
 */
#include "game/presentation/ScaleToScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

void ScaleToScreen::onStart() {
  const engine::Camera* camera = mainCamera ? mainCamera.get() : engine::Camera::main();
  const engine::MeshRenderer* renderer = meshRenderer.get();
  if (!camera || !renderer) return;
  const float height = renderer->bounds().size().y;
  // A mesh without height cannot be scaled to fit and would divide by zero.
  if (height <= 0) return;
  engine::Vec3 scale = transform().localScale();
  // orthographicSize is half the view height: at size 5, a mesh 4 high with a z scale of 2 gets 10
  // * 2 / 4 = 5.
  scale.z = 2 * camera->orthographicSize * scale.z / height;
  transform().setLocalScale(scale);
}

void ScaleToScreen::reflect(engine::TypeRegistry& r) {
  r.type<ScaleToScreen, engine::Component>("ScaleToScreen")
      .field<&ScaleToScreen::mainCamera>("mainCamera")
      .field<&ScaleToScreen::meshRenderer>("meshRenderer");
}
