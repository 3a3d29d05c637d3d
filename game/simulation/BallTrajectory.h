// The ball preview: copies of a BallController, taken from the object pool or made from
// `simulateBall`, are stepped in the simulation scene of the PhysicsSimulation found on the scene
// object "BallSimulation".
#pragma once

#include "engine/core/ContentLoader.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/simulation/TrajectorySimulation.h"

#include <string>

namespace Tamsel::Simulation {

class BallTrajectory;

class BallController : public engine::Component, public ISimulatable {
 public:
  engine::Ref<engine::Rigidbody> rb;
  ForceData executeForce;
  ForceData apposingForce;
  ForceData collisionForce;
  std::string collisionTag;
  bool isReference = false;  // the main-scene ball, not a copy
  engine::Ref<BallTrajectory> simulator;
  bool destroyBall = false;  // not used

  void onCreate() override;
  void onPhysicsUpdate() override;
  void onCollisionEnter(const engine::Collision& collision) override;

  void Execute() override;
  void SpinBall();

  static void reflect(engine::TypeRegistry& r);
};

class BallTrajectory : public TrajectorySimulation<BallController, BallMarker> {
 public:
  engine::Ref<engine::Template> simulateBall;  // the copy's template
  std::string poolTag = "SimulateBall";

  void onCreate() override;
  void PrepareScene() override;
  void SimulationCompleted(BallController* reference, std::vector<BallMarker> list,
                           engine::Object* caller) override;
  void SyncObject(engine::InstanceId id) override;
  std::optional<BallMarker> CreateMarker(engine::InstanceId id,
                                         std::vector<BallMarker>& list) override;

  static std::vector<engine::Vec3> GetVelocities(const std::vector<BallMarker>& markers) {
    return project(markers, &BallMarker::velocity);
  }

  static void reflect(engine::TypeRegistry& r);

 private:
  std::string copyName() const;
};

}  // namespace Tamsel::Simulation
