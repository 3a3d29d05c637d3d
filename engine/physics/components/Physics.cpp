/*
 * Runs physics across the loaded scenes: it takes project-wide settings at start-up, steps each
 * scene's 3D and 2D physics, and answers ray casts with the nearest hit among the 3D worlds. It
 * also registers the physics types for reflection.
 */
#include "engine/physics/components/Physics.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/ConfigurableJoint.h"
#include "engine/physics/components/PhysicsScene.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/physics/components2d/Physics2DTypes.h"
#include "engine/physics/components2d/PhysicsScene2D.h"

namespace engine {

Physics::Physics(Runtime& runtime) : runtime_(runtime) {
  // Optional project settings; without the file the defaults hold.
  const std::string path = "settings/Physics";
  if (!runtime.assets().has(path)) return;
  // A null result leaves the defaults in place, just like a missing file.
  if (auto* s = runtime.assets().get<PhysicsSettings>(path)) {
    settings_.gravity = s->gravity;
    settings_.solverIterations = s->solverIterations;
    settings_.perturbedContacts = s->perturbedContacts;
    for (const LayerPair& pair : s->ignoredLayerPairs)
      layers_.set(pair.a, pair.b, false);
  }
}

// The subsystem pointer is dereferenced unchecked, so the current Runtime must already have its
// Physics.
Physics& Physics::current() {
  return *Runtime::current().subsystem<Physics>();
}

// Scenes are listed before any is simulated, so simulate runs outside the forEachLoadedScene walk
// and a scene loaded meanwhile waits for a later step.
void Physics::physicsStep(float dt) {
  stepping_.clear();
  runtime_.forEachLoadedScene([&](Scene& s) { stepping_.push_back(&s); });
  for (Scene* s : stepping_) {
    // A scene without the extension is skipped, and one with autoSimulate off is left for others
    // to step.
    if (auto* p = s->extension<PhysicsScene>(); p && p->autoSimulate) p->simulate(dt);
    if (auto* p = s->extension<PhysicsScene2D>(); p && p->autoSimulate) p->simulate(dt);
  }
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) {
  std::optional<RaycastHit> best;
  physics::RaycastQuery q{origin, direction, maxDistance, layerMask, hitTriggers};
  Runtime::current().forEachLoadedScene([&](Scene& s) {
    auto* p = s.extension<PhysicsScene>();
    if (!p || !p->inSceneQueries) return;
    auto hit = p->world().raycast(q);
    // On equal distances the scene visited first keeps the hit: after a hit at 4, another at 4 or
    // 6 is ignored.
    if (!hit || (best && best->distance <= hit->distance)) return;
    Collider* c = PhysicsScene::colliderOf(hit->collider.colliderData);
    // Checked before best is replaced, so a hit with no collider component can't displace an
    // earlier one.
    if (!c) return;
    best = RaycastHit{c, hit->point, hit->normal, hit->distance};
  });
  return best;
}

void LayerPair::reflect(TypeRegistry& r) {
  r.type<LayerPair>("engine.LayerPair").field<&LayerPair::a>("a").field<&LayerPair::b>("b");
}

void PhysicsSettings::reflect(TypeRegistry& r) {
  r.type<PhysicsSettings, DataAsset>("engine.PhysicsSettings")
      .field<&PhysicsSettings::gravity>("gravity")
      .field<&PhysicsSettings::ignoredLayerPairs>("ignoredLayerPairs")
      .field<&PhysicsSettings::solverIterations>("solverIterations")
      .field<&PhysicsSettings::perturbedContacts>("perturbedContacts");
}

// Value types go in ahead of the types that hold them, such as LayerPair before PhysicsSettings
// and JointDrive before ConfigurableJoint.
void registerPhysicsTypes(TypeRegistry& r) {
  LayerPair::reflect(r);
  PhysicsSettings::reflect(r);
  PhysicsMaterialAsset::reflect(r);
  Rigidbody::reflect(r);
  Collider::reflect(r);
  JointDrive::reflect(r);
  ConfigurableJoint::reflect(r);
  registerPhysics2DTypes(r);
}

}  // namespace engine
