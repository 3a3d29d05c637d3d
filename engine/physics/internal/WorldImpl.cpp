/*
 * Keeps Bullet's objects in line with the engine's body and collider records. rebuildBody() merges
 * a body's solid colliders into one shape with its mass and material, while a trigger, or a
 * collider without a body, has a collision object of its own kept by syncOwnObject(). ObjectInfo
 * carries layers, material and role from the records to the pair filter and the material hooks.
 * The inWorld flags mirror what Bullet holds, and pointers to a record must leave Bullet and the
 * work lists before the record is destroyed.
 */
#include "engine/physics/internal/WorldImpl.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Shapes.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine::physics::detail {
namespace {

constexpr btScalar kMaxFriction = 10;
const PhysicsMaterial kNoMaterial{};

// Bullet's built-in friction rule limits its result to the same range; a custom callback replaces
// that rule and its limit, so the limit is applied here.
btScalar clampFriction(btScalar f) {
  return std::clamp(f, -kMaxFriction, kMaxFriction);
}

// Works on whole objects: a body of mixed materials answers with its first solid's material, and
// contactAddedHook() then refines the point. Objects without a material of ours keep Bullet's
// product rule.
btScalar frictionHook(const btCollisionObject* a, const btCollisionObject* b) {
  const ObjectInfo* ia = infoOf(a);
  const ObjectInfo* ib = infoOf(b);
  if (ia && ib && ia->material && ib->material)
    return clampFriction(combine(ia->material->friction, ia->material->frictionCombine,
                                 ib->material->friction, ib->material->frictionCombine));
  return clampFriction(a->getFriction() * b->getFriction());  // Bullet's own rule
}

btScalar restitutionHook(const btCollisionObject* a, const btCollisionObject* b) {
  const ObjectInfo* ia = infoOf(a);
  const ObjectInfo* ib = infoOf(b);
  if (ia && ib && ia->material && ib->material)
    return combine(ia->material->bounciness, ia->material->bounceCombine, ib->material->bounciness,
                   ib->material->bounceCombine);
  return a->getRestitution() * b->getRestitution();
}

// Only called for objects flagged CF_CUSTOM_MATERIAL_CALLBACK (compounds of mixed materials):
// the wrappers carry the child shapes, so the exact colliders' materials combine.
bool contactAddedHook(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const ColliderRecord* c0 = colliderOf(w0->getCollisionShape());
  const ColliderRecord* c1 = colliderOf(w1->getCollisionShape());
  // If either shape has no collider record, the point keeps the values the two hooks above gave
  // it.
  if (c0 && c1) {
    const PhysicsMaterial& m0 = c0->def.material;
    const PhysicsMaterial& m1 = c1->def.material;
    point.m_combinedFriction =
        clampFriction(combine(m0.friction, m0.frictionCombine, m1.friction, m1.frictionCombine));
    point.m_combinedRestitution =
        combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
  }
  return true;
}

// Compound children are filtered by their own layers; the broadphase only saw the union.
bool childPairHook(const btCollisionShape* a, const btCollisionShape* b) {
  const ColliderRecord* ca = colliderOf(a);
  const ColliderRecord* cb = colliderOf(b);
  // The hook is global to the process, so shapes without a record, or of two different worlds, are
  // let through.
  if (!ca || !cb || ca->world != cb->world) return true;
  return ca->world->layers.collides(ca->def.layer, cb->def.layer);
}

// The comparison is exact. A pose that is merely close to identity, or holds the negated
// quaternion, counts as different and costs no more than a compound.
bool isIdentity(const Pose& p) {
  return p.position == Vec3{} && p.rotation == Quat{};
}

bool sameMaterial(const PhysicsMaterial& a, const PhysicsMaterial& b) {
  return a.friction == b.friction && a.bounciness == b.bounciness &&
         a.frictionCombine == b.frictionCombine && a.bounceCombine == b.bounceCombine;
}

// Per-second drag as Bullet's damping: Bullet scales velocity by (1 - damping)^dt each step, so
// damping = 1 - exp(-drag) gives exp(-drag * t) whatever the step.
btScalar dampingOf(float drag) {
  // A drag of 1 gives a damping of about 0.632, so about 0.368 of the speed is left after one
  // second. Zero, negative and NaN drag give no damping.
  return drag > 0 ? btScalar(1) - std::exp(-drag) : 0;
}

}  // namespace

// For 0.4 and 0.8, Average gives 0.6, Minimum 0.4, Multiply 0.32 and Maximum 0.8. Taking the
// larger of the two rules makes the result independent of the order of the sides.
float combine(float a, CombineRule ruleA, float b, CombineRule ruleB) {
  switch (std::max(ruleA, ruleB)) {
    case CombineRule::Average:
      return 0.5f * (a + b);
    case CombineRule::Minimum:
      return std::min(a, b);
    case CombineRule::Multiply:
      return a * b;
    case CombineRule::Maximum:
      return std::max(a, b);
  }
  return 0.5f * (a + b);
}

void installBulletHooks() {
  // Bullet's callbacks are process-wide globals; the static initialiser sets them once, even if
  // several threads make worlds at the same time.
  static const bool installed = [] {
    gCalculateCombinedFrictionCallback = &frictionHook;
    gCalculateCombinedRestitutionCallback = &restitutionHook;
    gContactAddedCallback = &contactAddedHook;
    gCompoundChildShapePairCallback = &childPairHook;
    gCompoundCompoundChildShapePairCallback = &childPairHook;
    return true;
  }();
  (void)installed;
}

// The remembered create function marks the table entries that use the general convex algorithm.
// The trigger variant runs without perturbed queries.
Dispatcher::Dispatcher(btDefaultCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration),
      convexConvex_(configuration->getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                                                   CONVEX_HULL_SHAPE_PROXYTYPE)) {
  overlapOnly_.m_numPerturbationIterations = 0;
  overlapOnly_.m_minimumPointsPerturbationThreshold = 0;
}

btCollisionAlgorithm* Dispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                const btCollisionObjectWrapper* b,
                                                btPersistentManifold* manifold,
                                                ebtDispatcherQueryType type) {
  // A trigger pair needs to know whether the shapes overlap, not several points to rest on, so it
  // skips the perturbed queries. Pairs that have a specialised algorithm, and other query types,
  // go to Bullet's own choice.
  if (type == BT_CONTACT_POINT_ALGORITHMS &&
      (!a->getCollisionObject()->hasContactResponse() ||
       !b->getCollisionObject()->hasContactResponse()) &&
      m_doubleDispatchContactPoints[a->getCollisionShape()->getShapeType()]
                                   [b->getCollisionShape()->getShapeType()] == convexConvex_) {
    btCollisionAlgorithmConstructionInfo info;
    info.m_dispatcher1 = this;
    info.m_manifold = manifold;
    return overlapOnly_.CreateCollisionAlgorithm(info, a, b);
  }
  return btCollisionDispatcher::findAlgorithm(a, b, manifold, type);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjectInfo* a = infoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjectInfo* b = infoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  // Objects without our info fall back to Bullet's usual group and mask test.
  if (!a || !b)
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  // For a compound these bits are unions over its solids, so passing here is not the last word;
  // childPairHook() checks the single colliders. A body without solids has no bits and pairs with
  // nothing.
  if ((a->layers & b->collidesWith) == 0) return false;
  // Keeps a body's own triggers from reporting its own solids, or each other.
  if (a->body && a->body == b->body) return false;
  // A trigger reports only when a rigid body is involved; solid contacts need something that
  // moves under forces (kinematic against static or kinematic does nothing).
  if (a->trigger || b->trigger) return a->rigid || b->rigid;
  return a->dynamic || b->dynamic;
}

}  // namespace engine::physics::detail

namespace engine::physics {

using namespace detail;

btDefaultCollisionConstructionInfo bulletCollisionPools() {
  // Bullet's default pools hold 4,096 contact manifolds and pair algorithms, about 4 MB written
  // through when a world is made. A board has a few dozen bodies; past the pools Bullet takes
  // from the heap, so a busier world only allocates more.
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

void configureBulletCollision(btDefaultCollisionConfiguration& configuration,
                              const WorldSettings& settings) {
  // A convex lying flat on another gets one new contact point per step from plain GJK, and
  // sliding drops the older points (they drift past the breaking threshold). Perturbed extra
  // queries fill the manifold up to three points again.
  if (settings.perturbedContacts) {
    // The first number is the count of perturbed queries, the second the point count below which
    // they run. Bullet changes its create function in place, so the pointer the dispatcher already
    // took stays valid.
    configuration.setConvexConvexMultipointIterations(3, 3);
    configuration.setPlaneConvexMultipointIterations(3, 3);
  }
}

void configureBulletWorld(btDiscreteDynamicsWorld& world, const WorldSettings& settings) {
  world.setGravity(toBt(settings.gravity));
  world.getSolverInfo().m_numIterations = settings.solverIterations;
  // Sleeping and static objects keep their bounds; whoever moves them refreshes them.
  world.setForceUpdateAllAabbs(false);
}

// Settings are corrected before the configure calls read them. The negated comparisons also catch
// NaN, which would pass a plain test for negative values.
PhysicsWorld::Impl::Impl(const WorldSettings& s) : settings(s) {
  if (!isFinite(settings.gravity)) {
    spdlog::warn("physics: non-finite gravity; using (0, -9.81, 0)");
    settings.gravity = {0, -9.81f, 0};
  }
  settings.solverIterations = std::clamp(settings.solverIterations, 1, 100);
  if (!(settings.contactOffset >= 0) || !isFinite(settings.contactOffset))
    settings.contactOffset = 0.01f;
  if (!(settings.sleepLinearSpeed >= 0)) settings.sleepLinearSpeed = 0.05f;
  if (!(settings.sleepAngularSpeed >= 0)) settings.sleepAngularSpeed = 0.1f;
  installBulletHooks();
  configureBulletCollision(configuration, settings);
  configureBulletWorld(world, settings);
  // Must be set before any object joins, because Bullet filters a pair when the broadphase first
  // finds it.
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
}

// Objects leave the world while the records that own them are still alive; Bullet would otherwise
// be left with pointers to freed objects.
PhysicsWorld::Impl::~Impl() {
  colliders.forEach([&](ColliderRecord& c) {
    if (c.inWorld) world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  });
  bodies.forEach([&](BodyRecord& b) {
    if (b.inWorld) world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
  });
}

bool PhysicsWorld::Impl::colliderActive(const ColliderRecord& c) const {
  return c.def.enabled && (!c.body || c.body->def.enabled);
}

// The material is a pointer into the record, so edits to it show at once. Layers, row and role are
// copies and need this call again after a change of the collider, its body or the layer matrix.
void PhysicsWorld::Impl::refreshObjectInfo(ColliderRecord& c) {
  ObjectInfo& info = c.info;
  info.body = c.body;
  info.collider = &c;
  info.layers = LayerMatrix::bit(c.def.layer);
  info.collidesWith = layers.row(c.def.layer);
  info.material = &c.def.material;
  info.trigger = c.def.isTrigger;
  info.rigid = c.body != nullptr;
  info.dynamic = c.body && !c.body->kinematic();
}

void PhysicsWorld::Impl::placeOwnObject(ColliderRecord& c) {
  btTransform t = toBt(c.def.pose);
  // The collider's pose is local to the body, so the body's transform stands on the left.
  if (c.body) t = c.body->rigid->getWorldTransform() * t;
  c.object->setWorldTransform(t);
  c.object->setInterpolationWorldTransform(t);
  // Bullet does not refresh the bounds of sleeping or static objects in this setup, so a moved
  // object would still be found at its old place.
  if (c.inWorld) world.updateSingleAabb(c.object.get());
}

// May be called again at any time: it makes the object on first use, then brings flags, pose and
// membership in the world up to the record.
void PhysicsWorld::Impl::syncOwnObject(ColliderRecord& c) {
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c.info);
  }
  refreshObjectInfo(c);
  // setCollisionFlags() replaces the whole set, so the flags are built from nothing each time. An
  // object riding on a body is kinematic because code moves it, not the solver.
  int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.def.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->setFriction(c.def.material.friction);
  c.object->setRestitution(c.def.material.bounciness);
  placeOwnObject(c);

  // An attached collider joins only when its body is already in the world, so addBody() sets
  // inWorld before it syncs the triggers.
  bool wanted = colliderActive(c) && (!c.body || c.body->inWorld);
  if (wanted && !c.inWorld) {
    // The wide filters let everything through; PairFilter makes the real choice.
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
    c.inWorld = true;
    if (c.body) attachedTriggers.push_back(&c);
  } else if (!wanted && c.inWorld) {
    removeOwnObject(c);
  }
  if (c.inWorld) {
    // Static objects sleep so the broadphase leaves them alone; a trigger riding on a body stays
    // awake so its pairs are tested even against sleeping objects.
    if (c.body)
      c.object->forceActivationState(DISABLE_DEACTIVATION);
    else
      wakeStaticForStep(c);
  }
}

// Wakes a static object until settleWokenStatics() so that its pairs are tested again, even
// against sleeping bodies. awakeForStep keeps it from being listed twice.
void PhysicsWorld::Impl::wakeStaticForStep(ColliderRecord& c) {
  if (c.body || !c.inWorld) return;
  c.object->forceActivationState(ACTIVE_TAG);
  if (c.awakeForStep) return;
  c.awakeForStep = true;
  wokenStatics.push_back(&c);
}

void PhysicsWorld::Impl::settleWokenStatics() {
  for (ColliderRecord* c : wokenStatics) {
    c->awakeForStep = false;
    // An object may have left the world since it was woken; those still in it go back to sleep.
    if (c->inWorld) c->object->forceActivationState(ISLAND_SLEEPING);
  }
  wokenStatics.clear();
}

void PhysicsWorld::Impl::removeOwnObject(ColliderRecord& c) {
  // The record must leave both work lists as well as the world, or a later pass over them would
  // follow a dangling pointer.
  if (c.awakeForStep) {
    std::erase(wokenStatics, &c);
    c.awakeForStep = false;
  }
  if (!c.inWorld) return;
  world.removeCollisionObject(c.object.get());
  c.inWorld = false;
  std::erase(attachedTriggers, &c);
}

// Making the proxy anew drops the object's cached pairs, so the filter judges them again under the
// current layers and role. The second call then recomputes the bounds.
void PhysicsWorld::Impl::refreshProxy(btCollisionObject& object) {
  world.refreshBroadphaseProxy(&object);
  world.updateSingleAabb(&object);
}

void PhysicsWorld::Impl::refreshAllProxies() {
  colliders.forEach([&](ColliderRecord& c) {
    if (!c.inWorld) return;
    refreshObjectInfo(c);
    refreshProxy(*c.object);
  });
  bodies.forEach([&](BodyRecord& b) {
    // Layers of a body are a union over its solids, so it needs a rebuild, which also refreshes
    // the proxy. A body outside the world is rebuilt when it is added.
    if (b.inWorld) rebuildBody(b);
  });
}

// Derives shape, filter bits, material, mass and continuous collision settings afresh from the
// body's active solids. The order of solids is also the child order in the compound, which
// resolve() relies on.
void PhysicsWorld::Impl::rebuildBody(BodyRecord& b) {
  b.solids.clear();
  for (ColliderRecord* c : b.colliders)
    if (!c->def.isTrigger && colliderActive(*c)) b.solids.push_back(c);

  btCollisionShape* shape = &b.emptyShape;
  std::unique_ptr<btCompoundShape> compound;
  // A single collider at the body's origin is used directly, without the cost of a compound. With
  // an offset it needs a compound of one child, since Bullet shapes carry no pose.
  if (b.solids.size() == 1 && isIdentity(b.solids[0]->def.pose)) {
    shape = b.solids[0]->shape.get();
  } else if (!b.solids.empty()) {
    // The child tree pays off only with many children.
    compound =
        std::make_unique<btCompoundShape>(b.solids.size() > 4, static_cast<int>(b.solids.size()));
    for (ColliderRecord* c : b.solids)
      compound->addChildShape(toBt(c->def.pose), c->shape.get());
    shape = compound.get();
  }
  // The body takes the new shape first; the assignment below then frees the old compound, which
  // the body would otherwise still point to.
  b.rigid->setCollisionShape(shape);
  b.compound = std::move(compound);

  ObjectInfo& info = b.info;
  info.body = &b;
  info.collider = nullptr;
  // Both masks start empty because the loop below ORs in one layer and one row for each solid.
  info.layers = 0;
  info.collidesWith = 0;
  info.trigger = false;
  info.rigid = true;
  info.dynamic = !b.kinematic();
  for (ColliderRecord* c : b.solids) {
    info.layers |= LayerMatrix::bit(c->def.layer);
    info.collidesWith |= layers.row(c->def.layer);
  }
  // The address is kept in info, so it must outlive this call: it is either inside a collider
  // record or the constant default.
  const PhysicsMaterial& first = b.solids.empty() ? kNoMaterial : b.solids[0]->def.material;
  info.material = &first;
  // Asking for the contact callback only when materials differ spares uniform bodies its cost.
  b.mixedMaterials = std::any_of(b.solids.begin(), b.solids.end(), [&](ColliderRecord* c) {
    return !sameMaterial(c->def.material, first);
  });
  int flags = b.rigid->getCollisionFlags();
  if (b.mixedMaterials)
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  else
    flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  b.rigid->setCollisionFlags(flags);
  b.rigid->setFriction(first.friction);
  b.rigid->setRestitution(first.bounciness);

  // Mass properties about the body's origin: the mass shared by volume, each child's inertia
  // turned into body axes plus the parallel-axis term. Products of inertia are dropped (Bullet
  // keeps a diagonal local inertia).
  if (b.kinematic()) {
    b.rigid->setMassProps(0, btVector3(0, 0, 0));
    // setMassProps(0) marks the object static; a kinematic body must not be, or Bullet stops
    // deriving its velocity from its moves.
    b.rigid->setCollisionFlags(
        (b.rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
        btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    float mass = b.def.mass;
    btVector3 inertia(0, 0, 0);
    float totalVolume = 0;
    for (ColliderRecord* c : b.solids)
      totalVolume += shapeVolume(c->def.shape);
    // With nothing to measure, each axis gets a tenth of the mass, so a mass of 2 has an inertia
    // of 0.2 and can still turn.
    if (b.solids.empty() || !(totalVolume > 0)) {
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    } else {
      for (ColliderRecord* c : b.solids) {
        // A mass of 6 over volumes 1 and 2 is shared as 2 and 4.
        float share = mass * shapeVolume(c->def.shape) / totalVolume;
        btVector3 local;
        c->shape->calculateLocalInertia(share, local);
        btMatrix3x3 r(toBt(c->def.pose.rotation));
        btVector3 d = toBt(c->def.pose.position);
        // The sum is the diagonal of the rotated inertia. The offset term leaves out the axis
        // itself: a share of 2 at (3, 0, 0) adds 0 about x and 18 about y and z.
        for (int k = 0; k < 3; ++k) {
          btScalar sum = 0;
          for (int j = 0; j < 3; ++j)
            sum += r[k][j] * r[k][j] * local[j];
          inertia[k] += sum + share * (d.length2() - d[k] * d[k]);
        }
      }
    }
    b.rigid->setMassProps(mass, inertia);
    // Clears both flags so that a body switched from kinematic to dynamic is moved by the solver
    // again.
    b.rigid->setCollisionFlags(
        b.rigid->getCollisionFlags() &
        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
  }
  // Bullet keeps a world-space inverse inertia, which would otherwise still hold the old values.
  b.rigid->updateInertiaTensor();

  // A smallest half extent of 0.1 means that a move of more than 0.1 in one step is swept with a
  // sphere of radius 0.08. A threshold of 0 turns the sweep off.
  if (b.def.continuousCollision && !b.solids.empty()) {
    float smallest = shapeMinHalfExtent(b.solids[0]->def.shape);
    for (ColliderRecord* c : b.solids)
      smallest = std::min(smallest, shapeMinHalfExtent(c->def.shape));
    b.rigid->setCcdMotionThreshold(smallest);
    b.rigid->setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    b.rigid->setCcdMotionThreshold(0);
    b.rigid->setCcdSweptSphereRadius(0);
  }

  if (b.inWorld) refreshProxy(*b.rigid);
}

// Expects the mass to be set already by rebuildBody(), since Bullet stores gravity as a force,
// acceleration times mass.
void PhysicsWorld::Impl::applyBodySettings(BodyRecord& b) {
  btRigidBody& rb = *b.rigid;
  rb.setDamping(dampingOf(b.def.drag), dampingOf(b.def.angularDrag));
  rb.setLinearFactor(axisFactors(b.def.freezePosition));
  rb.setAngularFactor(axisFactors(b.def.freezeRotation));
  rb.setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
  if (b.def.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(world.getGravity());
  } else {
    // With this flag Bullet leaves the body's gravity alone when it is added or the world's
    // gravity changes.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  // Only a body leaving the never-sleep state is set active; one that is asleep is not woken by a
  // change of settings.
  if (b.kinematic() || !b.def.allowSleep)
    rb.forceActivationState(DISABLE_DEACTIVATION);
  else if (rb.getActivationState() == DISABLE_DEACTIVATION)
    rb.forceActivationState(ACTIVE_TAG);
}

// The shape and mass come first because Bullet reads them when the body is added, for its bounds
// and to tell static bodies from moving ones.
void PhysicsWorld::Impl::addBody(BodyRecord& b) {
  if (b.inWorld) return;
  rebuildBody(b);
  applyBodySettings(b);
  world.addRigidBody(b.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  // addRigidBody resets gravity for bodies that use the world's; settings go on top again.
  applyBodySettings(b);
  // Has to follow inWorld = true, or the triggers would find their body absent and stay out.
  for (ColliderRecord* c : b.colliders)
    if (c->def.isTrigger) syncOwnObject(*c);
}

// Triggers leave together with the body. No exit notices are made here; the tracker finds the
// ended pairs in its next update.
void PhysicsWorld::Impl::removeBody(BodyRecord& b) {
  if (!b.inWorld) return;
  for (ColliderRecord* c : b.colliders)
    if (c->def.isTrigger) removeOwnObject(*c);
  world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
}

// Removing and adding makes Bullet sort the body in again by its current flags and mass. A pair
// that still touches in the next step is seen as a stay, since the tracker's list is untouched.
void PhysicsWorld::Impl::readdBody(BodyRecord& b) {
  if (!b.inWorld) {
    rebuildBody(b);
    applyBodySettings(b);
    return;
  }
  removeBody(b);
  addBody(b);
}

// Call this after the body has moved: attached triggers are separate objects that Bullet does not
// carry along.
void PhysicsWorld::Impl::moveAttachedTriggers(BodyRecord& b) {
  for (ColliderRecord* c : b.colliders)
    if (c->inWorld && c->def.isTrigger) placeOwnObject(*c);
}

// These exits arise outside update(), so they are collected in pendingNotices.
void PhysicsWorld::Impl::endOverlaps(ColliderRecord& c) {
  contacts.endPairsOf(c.id, pendingNotices);
}

// With rebuildOwner false the body still holds this collider's shape and its entry in solids, so
// the caller must rebuild or destroy the body before either is used.
void PhysicsWorld::Impl::destroyColliderRecord(ColliderRecord& c, bool rebuildOwner) {
  endOverlaps(c);
  removeOwnObject(c);
  if (BodyRecord* b = c.body) {
    // Must come before the rebuild, which gathers the solids from this list.
    std::erase(b->colliders, &c);
    bool wasSolid = std::find(b->solids.begin(), b->solids.end(), &c) != b->solids.end();
    // The body's shape must stop pointing at this collider's shape before it goes.
    if (wasSolid && rebuildOwner) rebuildBody(*b);
  }
  // Frees the record, so c must not be touched after this.
  colliders.destroy(c.id);
}

// The flag keeps a body from being listed twice; whoever empties the list has to reset it.
void PhysicsWorld::Impl::queue(BodyRecord& b) {
  if (b.queued) return;
  b.queued = true;
  queued.push_back(&b);
}

// Looks up a handle for a public call, with `what` naming the operation in the warning. A
// destroyed body's handle gives null, which the caller must handle.
BodyRecord* PhysicsWorld::Impl::body(BodyId id, const char* what) const {
  BodyRecord* b = bodies.get(id);
  if (!b) spdlog::warn("physics: {}: empty or stale body handle", what);
  return b;
}

ColliderRecord* PhysicsWorld::Impl::collider(ColliderId id, const char* what) const {
  ColliderRecord* c = colliders.get(id);
  if (!c) spdlog::warn("physics: {}: empty or stale collider handle", what);
  return c;
}

JointRecord* PhysicsWorld::Impl::joint(JointId id, const char* what) const {
  JointRecord* j = joints.get(id);
  if (!j) spdlog::warn("physics: {}: empty or stale joint handle", what);
  return j;
}

// True means the caller has to return without changing anything.
bool PhysicsWorld::Impl::refuseWhileLocked(const char* what) const {
  if (locked) spdlog::warn("physics: {}: refused while the world steps", what);
  return locked;
}

// Copies handles and user data instead of pointing at the record, so a notice can still be read
// after the collider is gone.
ColliderRef PhysicsWorld::Impl::refOf(const ColliderRecord& c) const {
  ColliderRef ref;
  ref.collider = c.id;
  ref.colliderData = c.def.userData;
  if (c.body) {
    ref.body = c.body->id;
    ref.bodyData = c.body->def.userData;
  }
  return ref;
}

// Finds the collider behind a Bullet object and child index. An object of a single collider names
// it directly; a body's compound uses the index into solids, so index 1 is the second solid.
ColliderRecord* PhysicsWorld::Impl::resolve(const btCollisionObject* object, int childIndex) const {
  const ObjectInfo* info = infoOf(object);
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  if (!info->body) return nullptr;
  const auto& solids = info->body->solids;
  if (solids.empty()) return nullptr;
  // A body made of one collider has no compound and reports no child index.
  if (solids.size() == 1) return solids[0];
  // Guards against an index that names no child, such as a negative one.
  if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) return nullptr;
  return solids[childIndex];
}

}  // namespace engine::physics
