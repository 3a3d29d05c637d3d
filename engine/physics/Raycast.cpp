// Ray casts of PhysicsWorld, through Bullet's broadphase ray test with our own filtering.
#include "engine/physics/Raycast.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

using namespace detail;

namespace {

// Objects pass on the union of their colliders' layers; each hit is then checked against the
// exact collider (a compound child reports its index).
struct FilteredRay : btCollisionWorld::RayResultCallback {
  // Leaves from and to unset: both callers fill them before rayTest, since hitOf interpolates
  // between them.
  FilteredRay(const PhysicsWorld::Impl& w, const RaycastQuery& q, float len)
      : world(w), query(q), length(len) {}

  // Replaces Bullet's own group and mask test, so the proxies' collision filters play no part. An
  // object without an ObjectInfo is never hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectInfo* info = infoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info || (info->trigger && !query.hitTriggers)) return false;
    return (info->layers & query.layerMask) != 0;
  }

  // Finds the collider behind one Bullet hit, or null when the query excludes it. Child -1 is
  // passed when Bullet gives no shape info, as for a plain convex shape.
  const ColliderRecord* accept(const btCollisionWorld::LocalRayResult& r) const {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = world.resolve(r.m_collisionObject, child);
    // With colliders on layers 2 and 5 and a mask of 32, the object passes needsCollision, yet a
    // hit on the layer 2 collider gives 4 & 32 = 0 and is dropped.
    if (!c || (LayerMatrix::bit(c->def.layer) & query.layerMask) == 0) return nullptr;
    if (c->def.isTrigger && !query.hitTriggers) return nullptr;
    return c;
  }

  RaycastHit hitOf(const ColliderRecord& c, const btCollisionWorld::LocalRayResult& r,
                   bool normalInWorldSpace, const btVector3& from, const btVector3& to) const {
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
    // A zero normal is passed on as it is, since normalising it would divide by zero.
    if (!normal.fuzzyZero()) normal.normalize();
    RaycastHit hit;
    hit.collider = world.refOf(c);
    hit.point = toVec(from.lerp(to, r.m_hitFraction));
    hit.normal = toVec(normal);
    // The fraction runs over the clipped segment, so length must be the distance from-to: 0.25 of
    // 20 units is 5.
    hit.distance = r.m_hitFraction * length;
    return hit;
  }

  const PhysicsWorld::Impl& world;
  const RaycastQuery& query;
  float length;
  btVector3 from, to;
};

struct ClosestRay final : FilteredRay {
  using FilteredRay::FilteredRay;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const ColliderRecord* c = accept(r);
    // A refused hit leaves the fraction alone, so it can't hide an accepted collider farther along
    // the ray.
    if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    // hasHit() tests this pointer, so only an accepted hit may set it.
    m_collisionObject = r.m_collisionObject;
    hit = hitOf(*c, r, normalInWorldSpace, from, to);
    return r.m_hitFraction;
  }
  RaycastHit hit;
};

struct AllRay final : FilteredRay {
  AllRay(const PhysicsWorld::Impl& w, const RaycastQuery& q, float len, std::vector<RaycastHit>& o)
      : FilteredRay(w, q, len), out(o) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (const ColliderRecord* c = accept(r)) {
      m_collisionObject = r.m_collisionObject;
      out.push_back(hitOf(*c, r, normalInWorldSpace, from, to));
    }
    return m_closestHitFraction;  // stays 1: keep collecting
  }
  std::vector<RaycastHit>& out;
};

// The usable segment of a query, or false when it can hit nothing. An unlimited ray ends just
// past the world's bounds, so Bullet's single-precision fraction stays precise.
bool segmentOf(const PhysicsWorld::Impl& w, const RaycastQuery& q, btVector3& from, btVector3& to,
               float& length) {
  // The negated test refuses a NaN distance too, while infinity passes.
  if (!isFinite(q.origin) || !isFinite(q.direction) || !(q.maxDistance > 0)) return false;
  const btVector3 dir = toBt(q.direction);
  if (dir.length2() < 1e-12f) return false;
  btVector3 lo, hi;
  w.broadphase.getBroadphaseAabb(lo, hi);
  from = toBt(q.origin);
  float reach = 0;
  // The bits of corner pick low or high per axis: 5 takes high x, low y, high z. No point of a box
  // is farther off than its farthest corner, so reach spans the whole world.
  for (int corner = 0; corner < 8; ++corner) {
    btVector3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                (corner & 4) ? hi.z() : lo.z());
    reach = std::max(reach, static_cast<float>((p - from).length()));
  }
  // With a reach of 30, an unlimited ray gets length 31, and a maxDistance of 10 stays 10.
  length = std::min(q.maxDistance, reach + 1.f);
  to = from + dir.normalized() * length;
  return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const RaycastQuery& query) const {
  btVector3 from, to;
  float length = 0;
  if (!segmentOf(*impl_, query, from, to, length)) return std::nullopt;
  ClosestRay ray(*impl_, query, length);
  ray.from = from;
  ray.to = to;
  impl_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  return ray.hit;
}

std::size_t PhysicsWorld::raycastAll(const RaycastQuery& query,
                                     std::vector<RaycastHit>& out) const {
  // Cleared before the query is checked, so a refused query also leaves the list empty.
  out.clear();
  btVector3 from, to;
  float length = 0;
  if (!segmentOf(*impl_, query, from, to, length)) return 0;
  AllRay ray(*impl_, query, length, out);
  ray.from = from;
  ray.to = to;
  impl_->world.rayTest(from, to, ray);
  // Bullet doesn't report hits by distance. Equal distances fall back to the collider key, which
  // keeps their order repeatable.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider.collider.key() < b.collider.collider.key();
  });
  return out.size();
}

}  // namespace engine::physics
