#include "game/match/PuckZoneManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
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
  if (!tracker(ai)) return;
  tracker(ai)->Add(&other.transform());
  applyCount(ai);
}

void PuckZoneManager::onTriggerExit(engine::Collider& other) {
  if (!isPuck(other)) return;
  const bool ai = colliderZone == ColliderZone::AI;
  if (SOR_PuckPosTracker* own = tracker(ai)) own->Remove(&other.transform());
  // A puck wider than the gap between the halves touches both volumes while it crosses; once
  // it has left this one, the far half's count is applied again. A puck leaving into the air
  // changes nothing.
  if (SOR_PuckPosTracker* far = tracker(!ai); far && far->Contains(&other.transform()))
    applyCount(!ai);
  if (auto* left = (ai ? OnPuckLeftAIZone : OnPuckLeftPlayerZone).get()) left->Invoke(Objs{});
}

SOR_PuckPosTracker* PuckZoneManager::tracker(bool ai) const {
  return (ai ? aiZonePucks : userZonePucks).get();
}

void PuckZoneManager::applyCount(bool ai) {
  const SOR_PuckPosTracker* own = tracker(ai);
  if (!score || !own) return;
  // A puck listed in both halves (crossing, or grazing the far volume and bouncing back) counts
  // for the half its centre lies in, so a touch alone neither empties nor fills a half.
  const SOR_PuckPosTracker* far = tracker(!ai);
  std::int32_t count = 0;
  for (const auto& ref : own->pucks) {
    const engine::Transform* puck = ref.get();
    const bool onFarSide = puck && (ai ? puck->position().z < 0 : puck->position().z >= 0);
    if (!(far && onFarSide && far->Contains(puck))) ++count;
  }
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
