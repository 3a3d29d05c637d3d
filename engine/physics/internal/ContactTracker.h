// Turns Bullet's contact manifolds into enter/stay/exit notices. Internal to engine/physics.
//
// Once per step it scans the dispatcher's manifolds, keeps the collider pairs that touch (solid
// pairs within the contact offset, trigger pairs overlapping), sorts them by handle and walks
// them against the previous step's sorted list. Containers are flat and reused, so a steady
// state allocates nothing.
#pragma once

#include "engine/physics/Notice.h"
#include "engine/physics/PhysicsWorld.h"

class btCollisionDispatcher;

#include <cstdint>
#include <vector>

namespace engine::physics::detail {

struct ColliderRecord;

class ContactTracker {
 public:
  // Before the step: empties the manifolds of trigger pairs that the step will test again.
  // Bullet keeps old points while they do not drift sideways, so a shape that passed deep into
  // a trigger would keep "overlapping" through its old points until the bounding boxes part.
  // Triggers need the fresh answer only. Pairs with both sides asleep are not tested again and
  // keep their points (and so their overlap).
  static void refreshTriggerManifolds(btCollisionDispatcher& dispatcher);

  // Appends this step's notices and their contact points.
  void update(const PhysicsWorld::Impl& world, std::vector<Notice>& notices,
              std::vector<ContactPoint>& points);
  // Forgets every pair the collider is part of, appending their exit notices to out.
  void endPairsOf(ColliderId collider, std::vector<Notice>& out);
  void clear();

 private:
  // A touching pair; lo and hi are the colliders' handle keys, lo < hi.
  struct Pair {
    std::uint64_t lo = 0, hi = 0;
    ColliderRef refLo, refHi;
    bool trigger = false;
    bool loIsTrigger = false;
    Vec3 relativeVelocity;  // lo minus hi
    Vec3 impulse;           // on lo
    std::uint32_t firstPoint = 0, pointCount = 0;
  };
  // Consecutive points of one manifold that belong to the same collider pair.
  struct Run {
    std::uint64_t lo = 0, hi = 0;
    const ColliderRecord* cLo = nullptr;
    const ColliderRecord* cHi = nullptr;
    std::uint32_t firstPoint = 0, pointCount = 0;
    std::uint32_t order = 0;  // scan order, keeps the sort deterministic
  };

  static Notice noticeOf(NoticeType type, const Pair& pair);

  std::vector<Run> runs_;
  std::vector<ContactPoint> runPoints_;  // oriented lo <- hi
  std::vector<Pair> previous_, current_;
};

}  // namespace engine::physics::detail
