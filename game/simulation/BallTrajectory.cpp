/*
 * Supplies the ball's part of the trajectory preview. The reference ball registers itself with its
 * simulator, and PrepareScene provides a copy in the simulation scene. SyncObject gives that copy
 * the ball's motion and forces, and CreateMarker adds the copy's velocity to a recorded point.
 * SimulationCompleted parks the copy in the pool, from which a later PrepareScene can take it
 * again.
 */
#include "game/simulation/BallTrajectory.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/components/Collision.h"
#include "game/simulation/TrajectoryTypes.h"
#include "game/timing/ObjectPool.h"

#include <spdlog/spdlog.h>

namespace Tamsel::Simulation {

using Tamsel::Collections::ObjectPool;

// Only a ball marked as the reference registers here; PrepareScene registers the copies itself.
void BallController::onCreate() {
  if (isReference) {
    if (BallTrajectory* sim = simulator.get()) sim->Register(*this);
  }
}

void BallController::Execute() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // A kinematic body does not respond to forces, so it has to be released before the launch force
  // is added.
  body->setKinematic(false);
  executeForce.AddForce(*body);
}

// Added anew on every physics step, unlike the launch force, which is added once per Execute.
void BallController::onPhysicsUpdate() {
  if (engine::Rigidbody* body = rb.get()) apposingForce.AddForce(*body);
}

void BallController::onCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->tag() == collisionTag) SpinBall();
}

void BallController::SpinBall() {
  if (engine::Rigidbody* body = rb.get()) collisionForce.AddForce(*body);
}

void BallTrajectory::onCreate() {
  engine::Scene* scene = sceneObject().scene();
  engine::SceneObject* owner = scene ? scene->find("BallSimulation") : nullptr;
  physicsSimulation = owner ? owner->getComponent<PhysicsSimulation>() : nullptr;
  // PrepareScene returns at once while this is missing, so no copy is made.
  if (!physicsSimulation)
    spdlog::warn("BallTrajectory '{}': no PhysicsSimulation on 'BallSimulation'",
                 sceneObject().name());
  TrajectorySimulation::onCreate();
}

// The pool is given this name both when a copy is parked and when one is asked for, so the two
// calls must agree on it. Without a template it is empty.
std::string BallTrajectory::copyName() const {
  const engine::Template* t = simulateBall.get();
  return t ? t->name() : std::string();
}

void BallTrajectory::PrepareScene() {
  PhysicsSimulation* sim = physicsSimulation.get();
  engine::Scene* scene = simulationScene();
  if (!sim || !scene) return;
  // From here to SetActiveMainScene the simulation scene is the active one. A failure to find or
  // make a copy therefore falls through to the end; an early return would leave the wrong scene
  // active.
  sim->SetActiveScene(physicSceneName);
  BallController* copy = nullptr;
  if (engine::SceneObject* parked =
          ObjectPool::intance().GetSceneObject(poolTag, copyName(), "BallTrajectory"))
    copy = parked->getComponent<BallController>();
  // Also reached when the pool gave an object that has no BallController.
  if (!copy && simulateBall) {
    auto made =
        engine::ContentLoader(engine::runtime().assets()).instantiate(*simulateBall, *scene);
    if (made) {
      made.value()->setName(copyName());
      copy = made.value()->getComponent<BallController>();
    } else {
      spdlog::error("BallTrajectory '{}': {}", sceneObject().name(), made.error());
    }
  }
  if (copy) {
    // The copy is registered and linked before it is switched on, so whatever runs on activation
    // finds its simulator set.
    Register(*copy);
    copy->simulator = this;
    copy->sceneObject().setActive(true);
  }
  sim->SetActiveMainScene();
}

// Here `reference` is the copy that was flown. It is parked and switched off rather than
// destroyed, so the pointer is still valid when the base method gets it. A null one skips the
// parking, but the markers are still handed on.
void BallTrajectory::SimulationCompleted(BallController* reference, std::vector<BallMarker> list,
                                         engine::Object*) {
  if (reference) {
    ObjectPool::intance().PutSceneObject(poolTag, copyName(), &reference->sceneObject());
    reference->sceneObject().setActive(false);
    Unregister(*reference);
  }
  TrajectorySimulation::SimulationCompleted(reference, std::move(list), this);
}

void BallTrajectory::SyncObject(engine::InstanceId id) {
  TrajectorySimulation::SyncObject(id);
  BallController* copy = referenceOf(id);
  BallController* ball = registeredObject.instance.get();
  if (!copy || !ball) return;
  // If either side lacks a body only the velocities are skipped; the forces below are still
  // copied.
  if (engine::Rigidbody* from = ball->rb.get(), *to = copy->rb.get(); from && to) {
    to->setVelocity(from->velocity());
    to->setAngularVelocity(from->angularVelocity());
  }
  // Copied on each sync, so forces changed on the ball since the last one also shape the preview.
  copy->executeForce = ball->executeForce;
  copy->apposingForce = ball->apposingForce;
  copy->collisionForce = ball->collisionForce;
}

std::optional<BallMarker> BallTrajectory::CreateMarker(engine::InstanceId id,
                                                       std::vector<BallMarker>& list) {
  std::optional<BallMarker> m = TrajectorySimulation::CreateMarker(id, list);
  BallController* copy = referenceOf(id);
  if (m && copy && copy->rb) {
    m->velocity = copy->rb->velocity();
    // The returned marker and the list's last entry are separate values, so both need the
    // velocity. This relies on the base method having appended the marker it returns.
    list.back().velocity = m->velocity;
  }
  return m;
}

void BallController::reflect(engine::TypeRegistry& r) {
  r.type<BallController, engine::Component>("Tamsel.Simulation.BallController")
      .field<&BallController::rb>("rb")
      .field<&BallController::executeForce>("executeForce")
      .field<&BallController::apposingForce>("apposingForce")
      .field<&BallController::collisionForce>("collisionForce")
      .field<&BallController::collisionTag>("collisionTag")
      .field<&BallController::isReference>("isReference")
      .field<&BallController::simulator>("simulator")
      .field<&BallController::destroyBall>("destroyBall")
      .operation<&BallController::Execute>("Execute")
      .operation<&BallController::SpinBall>("SpinBall");
}

void BallTrajectory::reflect(engine::TypeRegistry& r) {
  // The base is a template instantiation, so it is registered here under its own name, ahead of
  // the type that derives from it.
  registerTrajectory<BallController, BallMarker>(
      r, "Tamsel.Simulation.TrajectorySimulation<BallController,BallMarker>");
  r.type<BallTrajectory, TrajectorySimulation<BallController, BallMarker>>(
       "Tamsel.Simulation.BallTrajectory")
      .field<&BallTrajectory::simulateBall>("simulateBall")
      .field<&BallTrajectory::poolTag>("poolTag");
}

}  // namespace Tamsel::Simulation
