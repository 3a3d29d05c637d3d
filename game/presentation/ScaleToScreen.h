// Stretches a mesh once, when it starts, so that it spans an orthographic camera's view height:
// its local z scale (the axis that runs up the screen for a plane turned to face the camera).
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/MeshRenderer.h"

class ScaleToScreen : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;  // the main camera when not set
  engine::Ref<engine::MeshRenderer> meshRenderer;

  void onStart() override;

  static void reflect(engine::TypeRegistry& r);
};
