#include "game/match/PuckZoneManager.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/components/Collider.h"

namespace {
bool isPuck(const engine::Collider& c) {
  return c.sceneObject().layer() == PuckZoneManager::kPuckLayer;
}
}  // namespace

void PuckZoneManager::onCreate() {
  if (userZonePucks) userZonePucks->pucks.clear();
  if (aiZonePucks) aiZonePucks->pucks.clear();
}

void PuckZoneManager::onTriggerEnter(engine::Collider& other) {
  if (!isPuck(other)) return;
  SOR_PuckPosTracker* tracker =
      (colliderZone == ColliderZone::AI ? aiZonePucks : userZonePucks).get();
  if (!tracker) return;
  tracker->Add(&other.transform());
  if (!score) return;
  const auto count = static_cast<std::int32_t>(tracker->pucks.size());
  colliderZone == ColliderZone::AI ? score->ChangeAiScore(count) : score->ChangePlayerScore(count);
}

void PuckZoneManager::onTriggerExit(engine::Collider& other) {
  if (!isPuck(other)) return;
  const bool ai = colliderZone == ColliderZone::AI;
  if (SOR_PuckPosTracker* tracker = (ai ? aiZonePucks : userZonePucks).get())
    tracker->Remove(&other.transform());
  if (auto* left = (ai ? OnPuckLeftAIZone : OnPuckLeftPlayerZone).get()) left->Invoke(Objs{});
}

void HitZone::onCreate() {
  if (aiHitZonePucks) aiHitZonePucks->pucks.clear();
}

void HitZone::onTriggerEnter(engine::Collider& other) {
  if (isPuck(other) && aiHitZonePucks) aiHitZonePucks->Add(&other.transform());
}

void HitZone::onTriggerExit(engine::Collider& other) {
  if (isPuck(other) && aiHitZonePucks) aiHitZonePucks->Remove(&other.transform());
}

void PuckZoneManager::reflect(engine::TypeRegistry& r) {
  r.enumeration<ColliderZone>("PuckZoneManager.ColliderZone", {{"User", 0}, {"AI", 1}});
  r.type<PuckZoneManager, engine::Component>("PuckZoneManager")
      .field<&PuckZoneManager::userZonePucks>("userZonePucks")
      .field<&PuckZoneManager::aiZonePucks>("aiZonePucks")
      .field<&PuckZoneManager::score>("score")
      .field<&PuckZoneManager::OnPuckLeftPlayerZone>("OnPuckLeftPlayerZone")
      .field<&PuckZoneManager::OnPuckLeftAIZone>("OnPuckLeftAIZone")
      .field<&PuckZoneManager::colliderZone>("colliderZone");
}

void HitZone::reflect(engine::TypeRegistry& r) {
  r.type<HitZone, engine::Component>("HitZone").field<&HitZone::aiHitZonePucks>("aiHitZonePucks");
}
