/*
 * Steps physics by hand for the main scene and for named extra scenes. Creation records the active
 * scene's handle as the main one; enabling turns off that scene's automatic stepping,
 * onPhysicsUpdate steps it by the fixed interval, and disabling turns automatic stepping back on.
 * Named scenes advance when a caller passes a step to SimulatePhysics. Scenes are kept as handles
 * and looked up on each use, so one that has been unloaded yields null and is not stepped.
 */
#include "game/simulation/PhysicsSimulation.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/components/PhysicsScene.h"
#include "engine/physics/components/Rigidbody.h"

namespace Tamsel::Simulation {

namespace {
engine::Scene* sceneByHandle(int handle) {
  // 0 is the value _mainScene starts with, so it stands for no scene.
  if (handle == 0) return nullptr;
  return engine::runtime().scenes().findLoaded(
      [&](const engine::Scene& s) { return s.handle() == handle; });
}
}  // namespace

void ForceData::AddForce(engine::Rigidbody& body) const {
  body.addForce(velocity, mode);
}

void PhysicsSimulation::onCreate() {
  engine::runtime().time().targetFrameRate = 60;
  // With no active scene the handle stays 0, and the calls on the main scene then have nothing to
  // act on.
  if (engine::Scene* active = engine::runtime().scenes().active()) _mainScene = active->handle();
}

void PhysicsSimulation::onEnable() {
  setMainAutoSimulate(false);
}
void PhysicsSimulation::onDisable() {
  setMainAutoSimulate(true);
}

// The scenes go in a later frame (unloading addresses them by handle): this may run while the
// scene manager or the frame's destroy pass is walking the scenes.
void PhysicsSimulation::onDestroy() {
  for (const auto& [name, handle] : _physicsScenes) {
    if (engine::Scene* s = sceneByHandle(handle)) engine::runtime().scenes().unloadAsync(*s);
  }
  _physicsScenes.clear();
}

void PhysicsSimulation::setMainAutoSimulate(bool on) const {
  if (engine::Scene* main = GetMainScene()) engine::PhysicsScene::of(*main).autoSimulate = on;
}

void PhysicsSimulation::onPhysicsUpdate() {
  if (engine::Scene* main = GetMainScene())
    Simulate(*main, engine::runtime().time().fixedDeltaTime);
}

engine::Scene& PhysicsSimulation::CreateScene(const std::string& name) {
  // An entry whose scene has been unloaded counts as missing: a new scene is made and its handle
  // replaces the old one.
  if (engine::Scene* existing = GetScene(name)) return *existing;
  engine::Scene& scene = engine::runtime().scenes().create(name);
  engine::PhysicsScene& physics = engine::PhysicsScene::of(scene);
  physics.autoSimulate = false;
  physics.inSceneQueries = false;  // its copies must not answer the game's ray casts
  _physicsScenes[name] = scene.handle();
  return scene;
}

engine::Scene* PhysicsSimulation::GetScene(const std::string& name) const {
  const auto it = _physicsScenes.find(name);
  return it == _physicsScenes.end() ? nullptr : sceneByHandle(it->second);
}

engine::Scene* PhysicsSimulation::GetMainScene() const {
  return sceneByHandle(_mainScene);
}

void PhysicsSimulation::UnloadScene(const std::string& name) {
  if (engine::Scene* s = GetScene(name)) engine::runtime().scenes().unloadAsync(*s);
  // The name is freed at once, so CreateScene can make a fresh scene under it while the old one is
  // still unloading.
  _physicsScenes.erase(name);
}

void PhysicsSimulation::SetActiveScene(const std::string& name) {
  if (engine::Scene* s = GetScene(name)) engine::runtime().scenes().setActive(*s);
}

void PhysicsSimulation::SetActiveMainScene() {
  if (engine::Scene* s = GetMainScene()) engine::runtime().scenes().setActive(*s);
}

void PhysicsSimulation::SimulatePhysics(const std::string& name, float step) {
  if (engine::Scene* s = GetScene(name)) Simulate(*s, step);
}

void PhysicsSimulation::Simulate(engine::Scene& scene, float step) {
  engine::PhysicsScene::of(scene).simulate(step);
}

void ForceData::reflect(engine::TypeRegistry& r) {
  r.enumeration<engine::physics::ForceMode>(
      "engine.ForceMode",
      {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
  r.type<ForceData>("Tamsel.Simulation.ForceData")
      .field<&ForceData::velocity>("velocity")
      .field<&ForceData::mode>("mode");
}

void PhysicsSimulation::reflect(engine::TypeRegistry& r) {
  // Only operations are registered. The scene handles are left out, being filled in at run time by
  // onCreate and CreateScene.
  r.type<PhysicsSimulation, engine::Component>("Tamsel.Simulation.PhysicsSimulation")
      .operation<&PhysicsSimulation::StartMainSimulation>("StartMainSimulation")
      .operation<&PhysicsSimulation::StopMainSimulation>("StopMainSimulation")
      .operation<&PhysicsSimulation::SetActiveMainScene>("SetActiveMainScene");
}

}  // namespace Tamsel::Simulation
