// PhysicsWorld's private state: the Bullet world and the records behind the handles.
// Internal to engine/physics.
//
// Bullet realisation of the records:
// - A body is one btRigidBody. Its enabled solid colliders form its collision shape: the
//   collider's own shape when there is one at the body's origin, else a compound of them; with
//   none, an empty shape that touches nothing.
// - Static colliders and triggers are collision objects of their own (a trigger on a body is
//   moved with the body each step). Keeping triggers apart lets them carry
//   CF_NO_CONTACT_RESPONSE, which Bullet sets per object, not per compound child. Triggers are
//   not ghost objects: ghosts report bounding-box overlap, while the narrowphase manifolds of a
//   no-response object give the exact shape overlap, read in the same scan as the contacts.
// - Every collision object's user pointer is its ObjectInfo; every shape's user pointer is its
//   ColliderRecord. The broadphase filter, the material callbacks, the compound child filter,
//   the contact scan and the ray casts all find their way back through these two.
#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/Combine.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/Slots.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <memory>
#include <optional>
#include <vector>

namespace engine::physics::detail {

struct BodyRecord;
struct ColliderRecord;

// What one Bullet collision object stands for.
struct ObjectInfo {
  BodyRecord* body = nullptr;          // owning body (the rigid body, or a trigger's body)
  ColliderRecord* collider = nullptr;  // the collider when the object is exactly one collider
  std::uint32_t layers = 0;            // bit per layer of the colliders in the object
  std::uint32_t collidesWith = 0;      // union of those layers' rows of the layer matrix
  const PhysicsMaterial* material = nullptr;  // first collider's, for the combine callbacks
  bool trigger = false;
  bool rigid = false;    // part of a rigid body, dynamic or kinematic
  bool dynamic = false;  // part of a dynamic body
};

inline const ObjectInfo* infoOf(const btCollisionObject* object) {
  return object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}
inline ColliderRecord* colliderOf(const btCollisionShape* shape) {
  return shape ? static_cast<ColliderRecord*>(shape->getUserPointer()) : nullptr;
}

struct ColliderRecord {
  ColliderId id;
  PhysicsWorld::Impl* world = nullptr;
  BodyRecord* body = nullptr;
  ColliderDef def;  // shape sanitised, pose relative to body (or world)
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers only.
  std::unique_ptr<btCollisionObject> object;
  ObjectInfo info;
  bool inWorld = false;
  bool awakeForStep = false;  // a static object kept awake through the next step

  bool ownsObject() const { return body == nullptr || def.isTrigger; }
};

struct PendingMotion {
  Vec3 force, acceleration, impulse, velocityChange;
  Vec3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
  bool any = false;
};

struct BodyRecord {
  BodyId id;
  BodyDef def;  // pose and velocities are only the creation values
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape emptyShape;
  ObjectInfo info;
  std::vector<ColliderRecord*> colliders;  // attached, in creation order
  std::vector<ColliderRecord*> solids;     // in the body's shape; compound child order
  bool inWorld = false;
  bool queued = false;  // in Impl::queued: has pending motion or a kinematic target
  PendingMotion pending;
  std::optional<btTransform> kinematicTarget;
  btVector3 stepStartVelocity{0, 0, 0};
  // Solid colliders' materials differ: combine per compound child in the contact callback.
  bool mixedMaterials = false;

  bool kinematic() const { return def.type == BodyType::Kinematic; }
};

struct JointRecord {
  JointId id;
  DriveJointDef def;
  Quat targetRotation;  // relative to the connected body, or world
};

// Trigger pairs only need "do they overlap": they get plain GJK without the perturbed extra
// queries (WorldSettings::perturbedContacts), which would otherwise run every step for every
// body inside a zone. Other pairs keep the configured algorithms.
class Dispatcher final : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btDefaultCollisionConfiguration* configuration);
  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                      const btCollisionObjectWrapper* b,
                                      btPersistentManifold* manifold,
                                      ebtDispatcherQueryType type) override;

 private:
  btCollisionAlgorithmCreateFunc* convexConvex_;
  btGjkEpaPenetrationDepthSolver penetration_;
  btConvexConvexAlgorithm::CreateFunc overlapOnly_{&penetration_};
};

// The broadphase pair filter: layer matrix, same-body pairs, and who may meet whom (solid
// pairs need a dynamic body, trigger pairs any rigid body).
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's combine and child-pair hooks are process-wide function pointers. They are installed
// once; objects without ObjectInfo (the benchmark baseline) get Bullet's own behaviour.
void installBulletHooks();

}  // namespace engine::physics::detail

namespace engine::physics {

// The pools of contact manifolds and pair algorithms every world is made with (the world's and
// the benchmark baseline's).
btDefaultCollisionConstructionInfo bulletCollisionPools();

struct PhysicsWorld::Impl {
  explicit Impl(const WorldSettings& settings);
  ~Impl();

  // --- realisation (WorldImpl.cpp) ---
  bool colliderActive(const detail::ColliderRecord& c) const;
  void refreshObjectInfo(detail::ColliderRecord& c);
  // Puts a static/trigger collider's own object into or out of the world as its state asks.
  void syncOwnObject(detail::ColliderRecord& c);
  void removeOwnObject(detail::ColliderRecord& c);
  void placeOwnObject(detail::ColliderRecord& c);
  // A static object that moved or changed stays awake through the next step, so its pairs with
  // sleeping bodies are tested again (two sleeping objects are otherwise never re-tested).
  void wakeStaticForStep(detail::ColliderRecord& c);
  void settleWokenStatics();
  // Rebuilds the body's shape, mass properties and filter data from its colliders.
  void rebuildBody(detail::BodyRecord& b);
  void applyBodySettings(detail::BodyRecord& b);
  void addBody(detail::BodyRecord& b);
  void removeBody(detail::BodyRecord& b);
  // Re-adds a body so Bullet sees changed flags (kinematic, mass), keeping its motion.
  void readdBody(detail::BodyRecord& b);
  void refreshProxy(btCollisionObject& object);
  void refreshAllProxies();
  void moveAttachedTriggers(detail::BodyRecord& b);
  void endOverlaps(detail::ColliderRecord& c);
  void destroyColliderRecord(detail::ColliderRecord& c, bool rebuildOwner);
  void queue(detail::BodyRecord& b);

  // --- stepping ---
  void applyPending(float dt);
  void applyDrives(float dt);
  void applyDrive(detail::JointRecord& joint, float dt);

  // --- look-ups that warn on bad handles ---
  detail::BodyRecord* body(BodyId id, const char* what) const;
  detail::ColliderRecord* collider(ColliderId id, const char* what) const;
  detail::JointRecord* joint(JointId id, const char* what) const;
  bool refuseWhileLocked(const char* what) const;

  ColliderRef refOf(const detail::ColliderRecord& c) const;
  // The collider behind a collision object and (for compounds) child index.
  detail::ColliderRecord* resolve(const btCollisionObject* object, int childIndex) const;

  WorldSettings settings;
  LayerMatrix layers;

  btDefaultCollisionConfiguration configuration{bulletCollisionPools()};
  detail::Dispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  detail::PairFilter pairFilter;

  detail::Slots<detail::BodyRecord, BodyId> bodies;
  detail::Slots<detail::ColliderRecord, ColliderId> colliders;
  detail::Slots<detail::JointRecord, JointId> joints;
  std::vector<detail::BodyRecord*> queued;
  std::vector<detail::ColliderRecord*> attachedTriggers;  // in the world, following a body
  std::vector<detail::ColliderRecord*> wokenStatics;

  detail::ContactTracker contacts;
  std::vector<Notice> notices;
  std::vector<ContactPoint> points;
  std::vector<Notice> pendingNotices;  // exits caused between steps, delivered with the next

  bool locked = false;
  std::uint64_t steps = 0;
};

// Shared by the world and the benchmark baseline: the Bullet settings both run with.
void configureBulletCollision(btDefaultCollisionConfiguration& configuration,
                              const WorldSettings& settings);
void configureBulletWorld(btDiscreteDynamicsWorld& world, const WorldSettings& settings);

}  // namespace engine::physics
