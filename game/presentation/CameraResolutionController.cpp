/*
 * Picks one of two settings by the camera's aspect and derives the orthographic size from it.
 */
#include "game/presentation/CameraResolutionController.h"

#include "engine/core/TypeBuilder.h"

namespace Tamsel {

void Resolution::reflect(engine::TypeRegistry& r) {
  r.type<Resolution>("Tamsel.Resolution")
      .field<&Resolution::maxTargetAspect>("maxTargetAspect")
      .field<&Resolution::horizontalResolution>("horizontalResolution");
}

const Resolution& CameraResolutionController::resolutionFor(float aspect) const {
  // An aspect of exactly the mobile limit still counts as mobile; the tablet's own limit is not
  // consulted.
  return aspect > mobile.maxTargetAspect ? tablet : mobile;
}

void CameraResolutionController::onCreate() {
  engine::Camera* camera = targetCamera.get();
  if (!camera) return;
  const float aspect = camera->aspect();
  if (aspect <= 0) return;
  // An aspect of 0.5 with 900 gives 900 / 0.5 / 200 = 9. As half the view's height, that makes the
  // width 2 * 9 * 0.5 = 9 units, a hundredth of the horizontal resolution at any aspect.
  camera->orthographicSize = resolutionFor(aspect).horizontalResolution / aspect / 200;
}

void CameraResolutionController::reflect(engine::TypeRegistry& r) {
  using Self = CameraResolutionController;
  r.type<Self, engine::Component>("Tamsel.CameraResolutionController")
      .field<&Self::targetCamera>("targetCamera")
      .field<&Self::mobile>("mobile")
      .field<&Self::tablet>("tablet");
}

}  // namespace Tamsel
