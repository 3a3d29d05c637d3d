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
  const bool ai = colliderZone == ColliderZone::AI;
  SOR_PuckPosTracker* tracker = (ai ? aiZonePucks : userZonePucks).get();
  if (!tracker) return;
  tracker->Add(&other.transform());
  applyCount(ai, *tracker);
}

void PuckZoneManager::onTriggerExit(engine::Collider& other) {
  if (!isPuck(other)) return;
  const bool ai = colliderZone == ColliderZone::AI;
  if (SOR_PuckPosTracker* tracker = (ai ? aiZonePucks : userZonePucks).get())
    tracker->Remove(&other.transform());
  // A puck wider than the gap between the halves enters the far half before it leaves this
  // one, so the far half's count at its entry still held a puck about to leave this half. Once
  // it has left, the far half's count is applied again; a puck leaving into the air changes
  // nothing.
  if (SOR_PuckPosTracker* far = (ai ? userZonePucks : aiZonePucks).get();
      far && far->Contains(&other.transform()))
    applyCount(!ai, *far);
  if (auto* left = (ai ? OnPuckLeftAIZone : OnPuckLeftPlayerZone).get()) left->Invoke(Objs{});
}

void PuckZoneManager::applyCount(bool ai, const SOR_PuckPosTracker& tracker) {
  if (!score) return;
  const auto count = static_cast<std::int32_t>(tracker.pucks.size());
  ai ? score->ChangeAiScore(count) : score->ChangePlayerScore(count);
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
