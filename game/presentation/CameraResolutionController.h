// Sizes an orthographic camera once, when created, so a phone and a tablet see the same width.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Tamsel {

struct Resolution {
  float maxTargetAspect = 0;
  float horizontalResolution = 0;

  static void reflect(engine::TypeRegistry& r);
};

class CameraResolutionController : public engine::Component {
 public:
  engine::Ref<engine::Camera> targetCamera;
  Resolution mobile{0.6f, 900};
  Resolution tablet{0.9f, 1080};

  // Wider than mobile.maxTargetAspect is a tablet.
  const Resolution& resolutionFor(float aspect) const;

  void onCreate() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel
