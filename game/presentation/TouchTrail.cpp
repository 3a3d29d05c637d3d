/*
 * Turns screen touches into positions on a fixed plane and keeps one trail object there.
 * Initialize sets the plane and should run before the first touch; BeginTrail then creates the
 * object, DragTrail moves it and EndTrail destroys it. Begin and drag cast through the same plane,
 * so the trail doesn't jump on the first drag.
 */
#include "game/presentation/TouchTrail.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/TrailRenderer.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace Kestrune::Visuals {

std::optional<float> TrailPlane::Raycast(const engine::Ray& ray) const {
  const float facing = engine::dot(normal, ray.direction);
  // A nearly parallel ray would divide by almost zero below.
  if (std::abs(facing) < 1e-6f) return std::nullopt;
  // With normal (0,0,-1), point (0,0,0) and a ray from (0,0,-10) along (0,0,1), this is -10 / -1 =
  // 10.
  const float distance = engine::dot(normal, point - ray.origin) / facing;
  if (distance < 0) return std::nullopt;
  return distance;
}

void TouchTrail::Initialize(engine::Vec3 objectPos) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // Negating forward turns the normal back towards the camera. The plane is taken once, so later
  // camera turns don't move it.
  raycastPlane = {camera->transform().forward() * -1.f, objectPos};
}

void TouchTrail::BeginTrail(engine::Vec3 startTouchPos) {
  engine::Camera* camera = engine::Camera::main();
  const engine::Template* made = trailTemplate.get();
  if (!camera || !made) return;
  ray = camera->screenPointToRay({startTouchPos.x, startTouchPos.y});
  // The touch's own world point lies on the camera's plane, before the near clip; the trail
  // starts where the drags will move it instead.
  if (const auto hit = raycastPlane.Raycast(ray)) {
    raycastDistance = *hit;
    trailSpawnPoint = ray.at(*hit);
  } else {
    trailSpawnPoint = camera->screenToWorldPoint(startTouchPos);
  }
  // A touch that begins before the last one ended replaces its trail.
  if (trail) engine::runtime().destroy(trail.get());
  auto instance = engine::ContentLoader(engine::runtime().assets())
                      .instantiate(*made, *camera->sceneObject().scene());
  if (!instance) {
    spdlog::error("TouchTrail: template '{}': {}", made->path(), instance.error());
    return;
  }
  trail = instance.value();
  trail->transform().setPosition(trailSpawnPoint);
  if (auto* renderer = trail->getComponent<engine::TrailRenderer>()) {
    if (trailMaterial) renderer->material = trailMaterial;
    // Clearing after the move keeps the trail from streaking in from where the instance was
    // created.
    renderer->Clear();
  }
  mouseDown = true;
}

void TouchTrail::DragTrail(engine::Vec3 touchPos) {
  if (!mouseDown) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  ray = camera->screenPointToRay({touchPos.x, touchPos.y});
  const auto hit = raycastPlane.Raycast(ray);
  // A miss leaves the trail and raycastDistance at the last hit.
  if (!hit) return;
  raycastDistance = *hit;
  if (trail) trail->transform().setPosition(ray.at(*hit));
}

void TouchTrail::EndTrail() {
  mouseDown = false;
  if (trail) engine::runtime().destroy(trail.get());
  trail = nullptr;
}

void TouchTrail::reflect(engine::TypeRegistry& r) {
  using Self = TouchTrail;
  r.type<Self, EditableSO>("Kestrune.Visuals.TouchTrail")
      .field<&Self::trailTemplate>("trailTemplate")
      .field<&Self::trailMaterial>("trailMaterial")
      .field<&Self::raycastDistance>("raycastDistance");
}

}  // namespace Kestrune::Visuals
