// Registration of the trajectory preview's generic base for one (body, marker) pair, and of the
// records and components of trajectories, paths and grids.
#pragma once

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "game/simulation/TrajectorySimulation.h"

namespace Tamsel::Simulation {

template <class T, class J>
void registerTrajectory(engine::TypeRegistry& r, std::string name) {
  using Base = TrajectorySimulation<T, J>;
  r.type<Base, engine::Component>(std::move(name))
      .template field<&Base::physicsSimulation>("physicsSimulation")
      .template field<&Base::physicSceneName>("physicSceneName")
      .template field<&Base::steps>("steps")
      .template field<&Base::fixedFrames>("fixedFrames")
      .template field<&Base::minThreshold>("minThreshold")
      .template event<&Base::OnCompleted>("OnCompleted")
      .template operation<static_cast<void (Base::*)()>(&Base::ShowTrajectory)>("ShowTrajectory")
      .template operation<static_cast<void (Base::*)()>(&Base::ShowExecuteTrajectory)>(
          "ShowExecuteTrajectory")
      .template operation<&Base::AsyncShowExecuteTrajectory>("AsyncShowExecuteTrajectory")
      .template operation<&Base::ClearTrajectory>("ClearTrajectory")
      .abstract();
}

}  // namespace Tamsel::Simulation

void registerSimulationTypes(engine::TypeRegistry& r);
