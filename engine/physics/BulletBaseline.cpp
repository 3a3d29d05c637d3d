/*
 * Builds a Bullet scene once from a list of items, then steps it, sets velocities and answers pose
 * and ray queries. The constructor makes one Bullet object per item, a rigid body when the mass is
 * positive and a static object otherwise. Shapes and objects are appended in item order, so an
 * item's number is its index in both vectors. The world holds raw pointers to the objects, while
 * Impl owns them and takes them out before they are freed.
 */
#include "engine/physics/BulletBaseline.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Shapes.h"
#include "engine/physics/internal/WorldImpl.h"

#include <cmath>
#include <vector>

namespace engine::physics {

using namespace detail;

struct BulletBaseline::Impl {
  explicit Impl(const WorldSettings& s) {
    installBulletHooks();  // as in a process that also runs PhysicsWorld
    configureBulletCollision(configuration, s);
    configureBulletWorld(world, s);
  }
  // The objects are declared after the world and so are freed before it; taking them out here
  // keeps the world's own destructor from touching freed memory.
  ~Impl() {
    for (auto& o : objects) {
      if (btRigidBody* rb = btRigidBody::upcast(o.get()))
        world.removeRigidBody(rb);
      else
        world.removeCollisionObject(o.get());
    }
  }

  btDefaultCollisionConfiguration configuration{bulletCollisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

BulletBaseline::BulletBaseline(const WorldSettings& settings, std::span<const BaselineItem> items,
                               const LayerMatrix& layers)
    : impl_(std::make_unique<Impl>(settings)) {
  for (const BaselineItem& item : items) {
    // Layer 3 gives group 8. Layer 31 makes the int negative, but Bullet tests the bits and not
    // the value.
    const int group = static_cast<int>(LayerMatrix::bit(item.layer));
    const int mask = static_cast<int>(layers.row(item.layer));
    auto shape = makeBulletShape(sanitizeShape(item.shape));
    if (item.mass > 0) {
      btVector3 inertia;
      shape->calculateLocalInertia(item.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(item.mass, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = toBt(item.pose);
      auto body = std::make_unique<btRigidBody>(info);
      // Bullet's damping is the fraction of speed lost per second: a drag of 0.5 becomes 1 -
      // exp(-0.5), about 0.39, which leaves 0.61 of the speed after one second.
      body->setDamping(item.drag > 0 ? 1 - std::exp(-item.drag) : 0,
                       item.angularDrag > 0 ? 1 - std::exp(-item.angularDrag) : 0);
      body->setLinearFactor(axisFactors(item.freezePosition));
      body->setAngularFactor(axisFactors(item.freezeRotation));
      if (item.continuousCollision) {
        const float smallest = shapeMinHalfExtent(sanitizeShape(item.shape));
        // The swept test starts once a step moves the body further than this threshold. A smallest
        // half extent of 0.1 gives a swept sphere of radius 0.08, which fits inside the shape.
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(smallest * 0.8f);
      }
      body->setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
      body->setFriction(item.material.friction);
      body->setRestitution(item.material.bounciness);
      if (!item.allowSleep) body->setActivationState(DISABLE_DEACTIVATION);
      impl_->world.addRigidBody(body.get(), group, mask);
      impl_->objects.push_back(std::move(body));
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(toBt(item.pose));
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (item.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      object->setCollisionFlags(flags);
      object->setFriction(item.material.friction);
      object->setRestitution(item.material.bounciness);
      // Statics never meet statics: the dispatcher skips pairs of two sleeping objects.
      impl_->world.addCollisionObject(object.get(), group, mask);
      object->forceActivationState(ISLAND_SLEEPING);
      impl_->objects.push_back(std::move(object));
    }
    // The object holds a raw pointer to the shape; moving the unique_ptr leaves the shape at the
    // same address.
    impl_->shapes.push_back(std::move(shape));
  }
}

BulletBaseline::~BulletBaseline() = default;

void BulletBaseline::step(float dt) {
  impl_->world.stepSimulation(dt, 0, dt);
}

void BulletBaseline::setVelocity(std::size_t item, Vec3 velocity) {
  if (item >= impl_->objects.size()) return;
  if (btRigidBody* rb = btRigidBody::upcast(impl_->objects[item].get())) {
    rb->setLinearVelocity(toBt(velocity));
    // A sleeping body is not integrated, so without this the new velocity would not move it.
    rb->activate(true);
  }
}

Pose BulletBaseline::pose(std::size_t item) const {
  if (item >= impl_->objects.size()) return {};
  return toPose(impl_->objects[item]->getWorldTransform());
}

bool BulletBaseline::raycast(Vec3 from, Vec3 to) const {
  btCollisionWorld::ClosestRayResultCallback callback(toBt(from), toBt(to));
  impl_->world.rayTest(toBt(from), toBt(to), callback);
  return callback.hasHit();
}

}  // namespace engine::physics
