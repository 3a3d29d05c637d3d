/*
 * Walks an object through a list of waypoints, alternating between moving and halting. onStart
 * settles the list, from the route if there is one, and puts the object on the first waypoint.
 * After that onUpdate runs a two-state cycle on isMoving: wait out the halt, then close in on the
 * target; on arrival advanceIndex picks the next leg. The index, the timers and the cached target
 * must change together, as each belongs to the current leg.
 */
#include "game/match/MoveAction.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <spdlog/spdlog.h>

void MoveAction::onStart() {
  // Comes before the empty check because it may replace the whole list.
  followRoute();
  if (moveParameters.empty()) {
    spdlog::warn("MoveAction on '{}': no waypoints; it stays where it is", sceneObject().name());
    setEnabled(false);
    return;
  }
  if (currentIndex < 0 || currentIndex >= static_cast<std::int32_t>(moveParameters.size()))
    currentIndex = 0;
  currentTarget_ = waypoint(0);
  transform().setLocalPosition(currentTarget_);
  // Otherwise the first update finds the object already at waypoint 0, and it halts for the next
  // leg's haltTime before leaving. Here it sets off without that halt; the modulo keeps a single
  // waypoint at index 0.
  if (updateFromStart) {
    currentIndex = (currentIndex + 1) % static_cast<std::int32_t>(moveParameters.size());
    currentTarget_ = waypoint(currentIndex);
  }
}

void MoveAction::onUpdate() {
  // Also when switched on again after onStart found no waypoints.
  if (static_cast<std::size_t>(currentIndex) >= moveParameters.size()) return;
  const float dt = engine::time().deltaTime;
  const MoveParameters& leg = moveParameters[static_cast<std::size_t>(currentIndex)];
  // The index was advanced on arrival, so `leg` is the one about to begin and its haltTime is
  // waited before it. Movement resumes on the next frame.
  if (!isMoving) {
    haltTimer += dt;
    if (haltTimer >= leg.haltTime.Value()) {
      isMoving = true;
      haltTimer = 0;
    }
    return;
  }
  // The fraction grows and applies to what is left: with speed 1, frames of 0.1 s and 10 units to
  // go, 9, then 7.2, then 5.04 remain. At a fraction of 1 the target is reached outright.
  animationTime += dt * leg.moveSpeed.Value();
  engine::Transform& t = transform();
  const engine::Vec3 p =
      engine::lerp(t.localPosition(), currentTarget_, std::clamp(animationTime, 0.f, 1.f));
  if (engine::distance(p, currentTarget_) >= kArrivalDistance) {
    t.setLocalPosition(p);
    return;
  }
  isMoving = false;
  // Snaps away the last 0.02 units, and must use the old target before it is replaced below.
  t.setLocalPosition(currentTarget_);
  advanceIndex();
  currentTarget_ = waypoint(currentIndex);
}

void MoveAction::followRoute() {
  Tamsel::Pathfinding::PathBuilder* builder = route.get();
  const Tamsel::Pathfinding::Path* path = builder ? builder->path() : nullptr;
  if (!path) return;
  // An empty leg list would make the modulo below divide by zero.
  if (path->nodes().empty() || moveParameters.empty()) {
    spdlog::warn("MoveAction on '{}': a route needs nodes and at least one leg",
                 sceneObject().name());
    return;
  }
  std::vector<MoveParameters> legs;
  for (std::size_t i = 0; i < path->nodes().size(); ++i) {
    // Legs repeat over the nodes: five nodes and two legs use legs 0, 1, 0, 1, 0. The node's
    // position replaces the leg's own target.
    MoveParameters leg = moveParameters[i % moveParameters.size()];
    leg.targetPoint = path->nodes()[i].localPosition;
    legs.push_back(leg);
  }
  moveParameters = std::move(legs);
}

// The index must be in range, as nothing is checked here. The offset applies to route nodes as
// well.
engine::Vec3 MoveAction::waypoint(std::int32_t index) const {
  return moveParameters[static_cast<std::size_t>(index)].targetPoint + offset;
}

void MoveAction::advanceIndex() {
  ++currentIndex;
  animationTime = 0;
  if (currentIndex < static_cast<std::int32_t>(moveParameters.size())) return;
  currentIndex = 0;
  // The index is already back at 0, so enabling the component again sends the object to the first
  // waypoint.
  if (!isLoopable) setEnabled(false);  // rests on the last waypoint
}

void MoveAction::MoveParameters::reflect(engine::TypeRegistry& r) {
  r.type<MoveParameters>("MoveAction.MoveParameters")
      .field<&MoveParameters::moveSpeed>("moveSpeed")
      .field<&MoveParameters::haltTime>("haltTime")
      .field<&MoveParameters::targetPoint>("targetPoint");
}

void MoveAction::reflect(engine::TypeRegistry& r) {
  MoveParameters::reflect(r);
  r.type<MoveAction, engine::Component>("MoveAction")
      .field<&MoveAction::offset>("offset")
      .field<&MoveAction::moveParameters>("moveParameters")
      .field<&MoveAction::route>("route")
      .field<&MoveAction::isLoopable>("isLoopable")
      .field<&MoveAction::updateFromStart>("updateFromStart")
      .field<&MoveAction::prevParant>("prevParant")
      .field<&MoveAction::currentIndex>("currentIndex")
      .field<&MoveAction::animationTime>("animationTime")
      .field<&MoveAction::haltTimer>("haltTimer")
      .property<&MoveAction::currentTarget>("currentTarget")
      .field<&MoveAction::isMoving>("isMoving");
}
