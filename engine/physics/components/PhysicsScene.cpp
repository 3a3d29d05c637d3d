/*
 * Drives one scene's 3D world and keeps it matched with the scene's components. Bodies and
 * colliders remember the transform pose version they last matched, so a differing version at the
 * start of a step means something else moved the object. World colliders carry instance ids
 * instead of pointers, and notices are turned back into components through those ids. Joints have
 * their own list, because they refer to world bodies by id and are made again when bodies change.
 */
#include "engine/physics/components/PhysicsScene.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components/ConfigurableJoint.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/physics/internal/PhysicsSceneBase.inl"

#include <algorithm>

namespace engine {

using physics::UserData;

template class PhysicsSceneBase<PhysicsScene, Rigidbody, Collider>;

PhysicsScene::PhysicsScene(const physics::WorldSettings& settings,
                           const physics::LayerMatrix& layers)
    : world_(settings) {
  world_.setLayerMatrix(layers);
}

PhysicsScene::~PhysicsScene() {
  // A joint that outlives the scene must not reach back into a freed world.
  for (ConfigurableJoint* j : joints_)
    j->scene_ = nullptr;
}

// The extension lookup comes first, so the settings are read only when a scene's physics is made,
// with defaults when there is no Physics subsystem.
PhysicsScene& PhysicsScene::of(Scene& scene) {
  if (auto* p = scene.extension<PhysicsScene>()) return *p;
  const Physics* physics = Runtime::current().subsystem<Physics>();
  return scene.addExtension(
      std::make_unique<PhysicsScene>(physics ? physics->worldSettings() : physics::WorldSettings{},
                                     physics ? physics->layers() : physics::LayerMatrix{}));
}

Collider* PhysicsScene::colliderOf(UserData data) {
  // Only colliders put their ids in collider user data.
  return static_cast<Collider*>(Object::find(static_cast<InstanceId>(data.value)));
}

namespace {
physics::Pose worldPose(const Transform& t) {
  return {t.position(), t.rotation()};
}

// The collider's pose relative to its body's object.
physics::Pose localPose(const Collider& c, const Transform& bodyTransform) {
  // Subtracts the body's position and undoes its rotation, but not its scale, so the result stays
  // in world units. For a body at (10, 0, 0) turned 90 degrees about z and a centre at (10, 2, 0),
  // the difference (0, 2, 0) turns back to (2, 0, 0).
  const Transform& t = c.transform();
  Quat inv = bodyTransform.rotation().inverse();
  return {inv * (t.transformPoint(c.center) - bodyTransform.position()), inv * t.rotation()};
}
}  // namespace

void PhysicsScene::createWorldBody(Rigidbody& b) {
  b.body_ = world_.createBody(b.definition());
  world_.setBodyUserData(b.body_, UserData{static_cast<std::uint64_t>(b.instanceId())});
  // Marks the transform as already matched; otherwise the next syncIn would teleport the new body
  // to the pose it was just given.
  b.syncedPose_ = b.transform().poseVersion();
}

void PhysicsScene::bodiesChanged() {
  for (ConfigurableJoint* j : joints_)
    rebuildJoint(*j);
}

void PhysicsScene::attach(Collider& c) {
  Rigidbody* body = c.attachedRigidbody();
  // A body registered elsewhere, or not registered yet, has no id in this world, so the collider
  // is made without one.
  if (body && body->scene_ != this) body = nullptr;
  physics::ColliderDef def;
  def.shape = c.shape();
  def.isTrigger = c.isTrigger;
  def.layer = c.sceneObject().layer();
  def.userData = UserData{static_cast<std::uint64_t>(c.instanceId())};
  if (const PhysicsMaterialAsset* m = c.material.get()) {
    def.material = {m->friction, m->bounciness, m->frictionCombine, m->bounceCombine};
  }
  if (body) {
    def.pose = localPose(c, body->transform());
  } else {
    def.pose = {c.transform().transformPoint(c.center), c.transform().rotation()};
  }
  c.collider_ = world_.createCollider(def, body ? body->body_ : physics::BodyId{});
  // syncIn compares against these copies to find what changed, so they must describe exactly what
  // the world was given.
  c.syncedShape_ = def.shape;
  c.body_ = body;
  c.layer_ = def.layer;
  c.syncedPose_ = c.transform().poseVersion();
}

void PhysicsScene::detach(Collider& c) {
  if (!c.collider_.empty()) world_.destroyCollider(c.collider_);
  // With the id cleared, a second detach does nothing to the world.
  c.collider_ = {};
  c.body_ = nullptr;
}

void PhysicsScene::add(ConfigurableJoint& j) {
  j.scene_ = this;
  joints_.push_back(&j);
  rebuildJoint(j);
}

void PhysicsScene::remove(ConfigurableJoint& j) {
  if (!j.joint_.empty()) world_.destroyJoint(j.joint_);
  j.joint_ = {};
  // joints_ holds raw pointers that rebuilds and the destructor follow, so a joint has to leave it
  // before it is destroyed.
  std::erase(joints_, &j);
  j.scene_ = nullptr;
}

namespace {
// Regroups three per-axis drives into one vector per quantity: springs of 10, 20 and 0 on x, y and
// z become the first vector (10, 20, 0).
physics::Drive toDrive(const JointDrive& x, const JointDrive& y, const JointDrive& z) {
  return {{x.positionSpring, y.positionSpring, z.positionSpring},
          {x.positionDamper, y.positionDamper, z.positionDamper},
          {x.maximumForce, y.maximumForce, z.maximumForce}};
}
}  // namespace

void PhysicsScene::rebuildJoint(ConfigurableJoint& j) {
  // The stored id can outlive the world's joint, so validity is asked before destroying it.
  if (!j.joint_.empty() && world_.isValid(j.joint_)) world_.destroyJoint(j.joint_);
  j.joint_ = {};
  Rigidbody* body = j.getComponent<Rigidbody>();
  // The joint stays empty until a later rebuild finds a body with an id.
  if (!body || body->body_.empty()) return;
  physics::DriveJointDef def;
  def.body = body->body_;
  if (Rigidbody* connected = j.connectedBody.get(); connected && !connected->body_.empty()) {
    def.connectedBody = connected->body_;
  }
  def.connectedAnchor = j.connectedAnchor;
  def.linear = toDrive(j.xDrive, j.yDrive, j.zDrive);
  j.joint_ = world_.createDriveJoint(def);
}

void PhysicsScene::syncIn() {
  for (Rigidbody* b : bodies_) {
    const Transform& t = b->transform();
    // syncOut stores the version its own write produced, so only moves from elsewhere get past
    // this check.
    if (t.poseVersion() == b->syncedPose_) continue;
    if (b->isKinematic) {
      world_.moveKinematic(b->body_, worldPose(t));
    } else {
      world_.setBodyPose(b->body_, worldPose(t));
    }
    b->syncedPose_ = t.poseVersion();
  }
  for (Collider* c : colliders_) {
    const int layer = c->sceneObject().layer();
    if (layer != c->layer_) {
      world_.setColliderLayer(c->collider_, layer);
      c->layer_ = layer;
    }
    if (c->transform().poseVersion() == c->syncedPose_) continue;
    // A rescaled object resizes its collider in place, keeping its contacts.
    if (const physics::Shape shape = c->shape(); !(shape == c->syncedShape_)) {
      world_.setColliderShape(c->collider_, shape);
      c->syncedShape_ = shape;
    }
    // A collider moved on its own: its body's pose changed it only if it sits on the body's object.
    if (c->body_) {
      if (&c->body_->sceneObject() != &c->sceneObject())
        world_.setColliderPose(c->collider_, localPose(*c, c->body_->transform()));
    } else {
      world_.setColliderPose(c->collider_,
                             {c->transform().transformPoint(c->center), c->transform().rotation()});
    }
    c->syncedPose_ = c->transform().poseVersion();
  }
}

void PhysicsScene::syncOut() {
  for (Rigidbody* b : bodies_) {
    // Kinematic bodies take their pose from the transform, so nothing is written back; a sleeping
    // body has not moved.
    if (b->isKinematic || world_.isSleeping(b->body_)) continue;
    Transform& t = b->transform();
    physics::Pose p = world_.bodyPose(b->body_);
    t.setPositionAndRotation(p.position, p.rotation);
    // If the write takes the transform from version 7 to 8, storing 8 keeps the next syncIn from
    // teleporting the body to where it already is.
    b->syncedPose_ = t.poseVersion();
  }
  colliderPosesFollowBodies();
}

// Notices go out last, so receivers see this step's poses; transforms they move are picked up by
// the next syncIn.
void PhysicsScene::simulate(float dt) {
  syncIn();
  world_.step(dt);
  syncOut();
  deliver();
}

namespace {

// Signs are flipped to suit the receiver. With an impulse of (0, 5, 0), a gets (0, 5, 0) and b
// gets (0, -5, 0); a relative velocity of (0, -3, 0) reads (0, 3, 0) for a and is unchanged for b.
Collision collisionFor(Collider& other, const physics::PhysicsWorld& world,
                       const physics::Notice& n, bool receiverIsA) {
  Collision c;
  c.collider = &other;
  c.rigidbody = other.attachedBody();
  c.gameObject = &other.sceneObject();
  c.relativeVelocity = receiverIsA ? -n.relativeVelocity : n.relativeVelocity;
  c.impulse = receiverIsA ? n.impulse : -n.impulse;
  // Notices share the world's contact array: firstPoint 4 with pointCount 2 takes entries 4 and 5.
  auto points = world.contactPoints().subspan(n.firstPoint, n.pointCount);
  for (const physics::ContactPoint& p : points) {
    c.contacts.push_back({p.point, receiverIsA ? p.normal : -p.normal, p.separation});
  }
  return c;
}

}  // namespace

void PhysicsScene::deliver() {
  using physics::NoticeType;
  // The world keeps this step's notices unchanged until its next step, whatever receivers do.
  for (const physics::Notice& n : world_.notices()) {
    Collider* a = colliderOf(n.a.colliderData);
    Collider* b = colliderOf(n.b.colliderData);
    if (!a || !b) continue;  // the other side is gone
    switch (n.type) {
      case NoticeType::TriggerEnter:
        a->forEachListener([&](Component& c) { c.onTriggerEnter(*b); });
        b->forEachListener([&](Component& c) { c.onTriggerEnter(*a); });
        break;
      case NoticeType::TriggerStay:
        a->forEachListener([&](Component& c) { c.onTriggerStay(*b); });
        b->forEachListener([&](Component& c) { c.onTriggerStay(*a); });
        break;
      case NoticeType::TriggerExit:
        a->forEachListener([&](Component& c) { c.onTriggerExit(*b); });
        b->forEachListener([&](Component& c) { c.onTriggerExit(*a); });
        break;
      case NoticeType::CollisionEnter:
      case NoticeType::CollisionStay:
      case NoticeType::CollisionExit: {
        const auto notice = n.type == NoticeType::CollisionEnter ? Component::CollisionNotice::Enter
                            : n.type == NoticeType::CollisionStay
                                ? Component::CollisionNotice::Stay
                                : Component::CollisionNotice::Exit;
        // A side's record is built only when one of its components may do something with it.
        auto tell = [&](Collider& receiver, Collider& other, bool receiverIsA) {
          bool heard = false;
          receiver.forEachListener([&](Component& c) { heard = heard || c.mayHear(notice); });
          if (!heard) return;
          const Collision record = collisionFor(other, world_, n, receiverIsA);
          receiver.forEachListener([&](Component& c) {
            // Asked again per component: the first pass only showed that at least one of them
            // listens.
            if (!c.mayHear(notice)) return;
            if (notice == Component::CollisionNotice::Enter) c.onCollisionEnter(record);
            if (notice == Component::CollisionNotice::Stay) c.onCollisionStay(record);
            if (notice == Component::CollisionNotice::Exit) c.onCollisionExit(record);
          });
        };
        tell(*a, *b, true);
        tell(*b, *a, false);
        break;
      }
    }
  }
}

}  // namespace engine
