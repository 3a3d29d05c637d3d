#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/core/Variables.h"
#include "game/simulation/PathBuilder.h"

#include <vector>

// Moves an obstacle along waypoints in its parent's space: each leg eases into its target (the
// fraction of the remaining way grows with time), then the obstacle halts before the next one.
// With a route, the waypoints are the route's nodes (local positions) and the configured legs
// give each leg's speed and halt in turn.
class MoveAction : public engine::Component {
 public:
  struct MoveParameters {
    Kestrune::Attributes::FloatReference moveSpeed;  // growth of the leg's fraction per second
    Kestrune::Attributes::FloatReference haltTime;   // seconds to halt before this leg
    engine::Vec3 targetPoint;                        // local position

    static void reflect(engine::TypeRegistry& r);
  };

  static constexpr float kArrivalDistance = 0.02f;

  engine::Vec3 offset;  // added to every waypoint
  std::vector<MoveParameters> moveParameters;
  engine::Ref<Tamsel::Pathfinding::PathBuilder> route;
  bool isLoopable = false;                    // after the last waypoint start again at the first
  bool updateFromStart = false;               // head for the second waypoint at once
  engine::Ref<engine::Transform> prevParant;  // not used
  std::int32_t currentIndex = 0;              // waypoint being approached
  float animationTime = 0;                    // fraction of the current leg
  float haltTimer = 0;
  bool isMoving = true;

  engine::Vec3 currentTarget() const { return currentTarget_; }

  // Without waypoints the component disables itself.
  void onStart() override;
  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Vec3 waypoint(std::int32_t index) const;
  void followRoute();
  void advanceIndex();

  engine::Vec3 currentTarget_;
};
