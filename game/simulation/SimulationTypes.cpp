/*
 * Gathers the reflect calls of the simulation, trajectory, path and grid types in one function, so
 * that a single call with a registry describes them all. Each class lists its own members.
 */
#include "game/simulation/AimPreviewToggle.h"
#include "game/simulation/BallTrajectory.h"
#include "game/simulation/GridManager.h"
#include "game/simulation/PathBuilder.h"
#include "game/simulation/PuckTrajectory.h"
#include "game/simulation/TrajectoryTypes.h"

// Runs straight through with no condition. A class that gains a reflect method still needs its own
// line here before this function will register it.
void registerSimulationTypes(engine::TypeRegistry& r) {
  using namespace Tamsel;
  Simulation::Marker::reflect(r);
  Simulation::BallMarker::reflect(r);
  Simulation::ForceData::reflect(r);
  Simulation::PhysicsSimulation::reflect(r);
  Simulation::BallController::reflect(r);
  Simulation::BallTrajectory::reflect(r);
  Simulation::PuckController::reflect(r);
  Simulation::PuckTrajectory::reflect(r);
  AimPreviewToggle::reflect(r);
  NodeSettings::reflect(r);
  Pathfinding::NodeLink::reflect(r);
  Pathfinding::NodeData::reflect(r);
  Pathfinding::Path::reflect(r);
  Pathfinding::PathData::reflect(r);
  Pathfinding::Node::reflect(r);
  Pathfinding::PathBuilder::reflect(r);
  Utility::AxisDirection::reflect(r);
  Grid::GridCell::reflect(r);
  Grid::GridData::reflect(r);
  Grid::Grid2D::reflect(r);
  Grid::GridManager::reflect(r);
  Grid::GridObject::reflect(r);
}
