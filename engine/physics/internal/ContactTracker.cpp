/*
 * Reports how the set of touching collider pairs changed from one step to the next.
 * refreshTriggerManifolds() runs before the step; after it, update() gathers contact points into
 * runs, merges the runs of two colliders into one Pair and compares the result with previous_.
 * That list is the state carried between steps, and it must stay sorted by key. endPairsOf() takes
 * pairs out of it early, so a collider that goes away gets its exits once and not again in the
 * next update.
 */
#include "engine/physics/internal/ContactTracker.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>

namespace engine::physics::detail {
namespace {

// Lexicographic order, low key first: (1, 9) comes before (2, 3). The sort and the later walk must
// both use it.
bool keyLess(std::uint64_t lo0, std::uint64_t hi0, std::uint64_t lo1, std::uint64_t hi1) {
  return lo0 != lo1 ? lo0 < lo1 : hi0 < hi1;
}

// Uses the velocity saved at the start of the step, since the solver has already changed the
// current one. A collider without a body counts as still.
Vec3 startVelocity(const ColliderRecord& c) {
  return c.body ? toVec(c.body->stepStartVelocity) : Vec3{};
}

}  // namespace

void ContactTracker::refreshTriggerManifolds(btCollisionDispatcher& dispatcher) {
  const int count = dispatcher.getNumManifolds();
  for (int m = 0; m < count; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    // One side awake is enough for the pair to be tested again, which refills the manifold if the
    // shapes still overlap.
    if (trigger && (o0->isActive() || o1->isActive())) manifold->clearManifold();
  }
}

void ContactTracker::update(const PhysicsWorld::Impl& world, std::vector<Notice>& notices,
                            std::vector<ContactPoint>& points) {
  runs_.clear();
  runPoints_.clear();
  current_.clear();

  // Scan every manifold once. Bullet keeps points a little apart from the surfaces; a solid
  // pair touches within the contact offset, a trigger pair only while the shapes overlap.
  auto& dispatcher = const_cast<Dispatcher&>(world.dispatcher);
  const int manifoldCount = dispatcher.getNumManifolds();
  std::uint32_t order = 0;
  for (int m = 0; m < manifoldCount; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const ObjectInfo* i0 = infoOf(o0);
    const ObjectInfo* i1 = infoOf(o1);
    if (!i0 || !i1) continue;
    const bool trigger = i0->trigger || i1->trigger;
    // With a contact offset of 0.01, a solid point 0.005 apart counts as touching, while a trigger
    // point needs a distance of 0 or less.
    const float limit = trigger ? 0.f : world.settings.contactOffset;
    std::size_t run = runs_.size();  // none open yet
    for (int p = 0; p < count; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > limit) continue;
      // The point's indices name the child inside a compound, so one manifold between two bodies
      // can hold several collider pairs.
      const ColliderRecord* c0 = world.resolve(o0, point.m_index0);
      const ColliderRecord* c1 = world.resolve(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Ordering by handle key makes a pair look the same whichever object Bullet put first.
      const bool flip = c1->id.key() < c0->id.key();
      const ColliderRecord* lo = flip ? c1 : c0;
      const ColliderRecord* hi = flip ? c0 : c1;
      // A change of pair opens a new run. Points of pairs A, A, B, A give three runs; the sort
      // brings the two of A together again.
      if (run == runs_.size() || runs_[run].cLo != lo || runs_[run].cHi != hi) {
        run = runs_.size();
        runs_.push_back({lo->id.key(), hi->id.key(), lo, hi,
                         static_cast<std::uint32_t>(runPoints_.size()), 0, order++});
      }
      // For a trigger the run's existence is the whole answer, so its point count stays 0.
      if (trigger) continue;
      // Bullet's normal points from body1 to body0; points are oriented so that it points from
      // the higher handle (b) to the lower (a).
      ContactPoint cp;
      // Both branches take the point on the surface of hi: that is body1 when unflipped and body0
      // when flipped.
      if (!flip) {
        cp.point = toVec(point.getPositionWorldOnB());
        cp.normal = toVec(point.m_normalWorldOnB);
      } else {
        cp.point = toVec(point.getPositionWorldOnA());
        cp.normal = -toVec(point.m_normalWorldOnB);
      }
      cp.separation = point.getDistance();
      cp.impulse = point.getAppliedImpulse();
      runPoints_.push_back(cp);
      ++runs_[run].pointCount;
    }
  }

  // std::sort is not stable, so the unique scan order decides between runs of the same pair and
  // keeps their points in a repeatable order.
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
    if (a.lo != b.lo || a.hi != b.hi) return keyLess(a.lo, a.hi, b.lo, b.hi);
    return a.order < b.order;
  });

  // One pair per run group; collision points go straight to the output in pair order.
  for (std::size_t r = 0; r < runs_.size();) {
    const Run& head = runs_[r];
    Pair pair;
    pair.lo = head.lo;
    pair.hi = head.hi;
    pair.refLo = world.refOf(*head.cLo);
    pair.refHi = world.refOf(*head.cHi);
    pair.loIsTrigger = head.cLo->def.isTrigger;
    pair.trigger = pair.loIsTrigger || head.cHi->def.isTrigger;
    // The index counts from the start of the output vector, including points that were there
    // before this call.
    pair.firstPoint = static_cast<std::uint32_t>(points.size());
    std::size_t end = r;
    for (; end < runs_.size() && runs_[end].lo == head.lo && runs_[end].hi == head.hi; ++end) {
      if (pair.trigger) continue;
      const Run& run = runs_[end];
      for (std::uint32_t p = 0; p < run.pointCount; ++p) {
        const ContactPoint& cp = runPoints_[run.firstPoint + p];
        points.push_back(cp);
        // Normals point towards lo, so the sum is the normal impulse on lo: 2 and 3 along (0, 1,
        // 0) give (0, 5, 0). Friction is not included.
        pair.impulse += cp.normal * cp.impulse;
      }
    }
    pair.pointCount = static_cast<std::uint32_t>(points.size()) - pair.firstPoint;
    if (!pair.trigger) pair.relativeVelocity = startVelocity(*head.cLo) - startVelocity(*head.cHi);
    current_.push_back(pair);
    r = end;
  }

  // Both lists are sorted by key: one walk gives exits, enters and stays in key order.
  std::size_t i = 0, j = 0;
  // With previous pairs 1-2 and 1-3 and current pairs 1-3 and 2-4, the walk gives exit 1-2, stay
  // 1-3, enter 2-4.
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && keyLess(previous_[i].lo, previous_[i].hi,
                                                                 current_[j].lo, current_[j].hi))) {
      const Pair& gone = previous_[i++];
      notices.push_back(
          noticeOf(gone.trigger ? NoticeType::TriggerExit : NoticeType::CollisionExit, gone));
    } else if (i == previous_.size() ||
               keyLess(current_[j].lo, current_[j].hi, previous_[i].lo, previous_[i].hi)) {
      const Pair& fresh = current_[j++];
      notices.push_back(
          noticeOf(fresh.trigger ? NoticeType::TriggerEnter : NoticeType::CollisionEnter, fresh));
    } else {
      // A stay is built from the current pair, whose point range and impulse belong to this step.
      const Pair& kept = current_[j++];
      ++i;
      notices.push_back(
          noticeOf(kept.trigger ? NoticeType::TriggerStay : NoticeType::CollisionStay, kept));
    }
  }
  // This step's pairs become the base for the next one; swapping keeps both buffers' capacity.
  previous_.swap(current_);
}

void ContactTracker::endPairsOf(ColliderId collider, std::vector<Notice>& out) {
  const std::uint64_t key = collider.key();
  // Erasing keeps the order of the remaining pairs, so the list is still sorted for the next walk.
  std::erase_if(previous_, [&](const Pair& pair) {
    if (pair.lo != key && pair.hi != key) return false;
    out.push_back(
        noticeOf(pair.trigger ? NoticeType::TriggerExit : NoticeType::CollisionExit, pair));
    return true;
  });
}

// Drops the remembered pairs without any exit notices.
void ContactTracker::clear() {
  runs_.clear();
  runPoints_.clear();
  previous_.clear();
  current_.clear();
}

// In a trigger notice the trigger is side a; if both are triggers, lo is. A collision exit carries
// no points or impulse, because its stored range refers to the previous step's point list.
Notice ContactTracker::noticeOf(NoticeType type, const Pair& pair) {
  Notice n;
  n.type = type;
  if (pair.trigger) {
    n.a = pair.loIsTrigger ? pair.refLo : pair.refHi;
    n.b = pair.loIsTrigger ? pair.refHi : pair.refLo;
    return n;
  }
  n.a = pair.refLo;
  n.b = pair.refHi;
  if (type != NoticeType::CollisionExit) {
    n.relativeVelocity = pair.relativeVelocity;
    n.impulse = pair.impulse;
    n.firstPoint = pair.firstPoint;
    n.pointCount = pair.pointCount;
  }
  return n;
}

}  // namespace engine::physics::detail
