/*
 * Runs one scene's 2D simulation in the x-y plane on a Box2D world. A step pushes moved transforms
 * in, advances the world, writes changed poses back and then delivers notices. Pose versions show
 * which transforms were moved from outside, while a body's last written pose shows whether the
 * world moved it. Colliders without a Rigidbody2D get a static body, stored in ownBody_, that is
 * moved and destroyed with them.
 */
#include "engine/physics/components2d/PhysicsScene2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components2d/Collider2D.h"
#include "engine/physics/components2d/Collision2D.h"
#include "engine/physics/components2d/Rigidbody2D.h"
#include "engine/physics/internal/PhysicsSceneBase.inl"

#include <algorithm>
#include <cmath>

namespace engine {

using physics::UserData;

template class PhysicsSceneBase<PhysicsScene2D, Rigidbody2D, Collider2D>;

namespace {

// Counter-clockwise for positive radians: (1, 0) turned by pi/2 gives (0, 1).
Vec2 rotate(Vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 planar(Vec3 p) {
  return {p.x, p.y};
}

// Where a collider's object sits in the frame of a body on another object.
struct Placement {
  Vec2 offset;
  float angle = 0;
};
Placement placementOn(const Collider2D& c, const Transform& body) {
  const float bodyAngle = PhysicsScene2D::angleOf(body.rotation());
  // For a body at (1, 1) turned 90 degrees and a collider at (1, 3) turned 90 degrees, rel is (0,
  // 2); turning it back gives offset (2, 0) and angle 0.
  const Vec2 rel = planar(c.transform().position()) - planar(body.position());
  return {rotate(rel, -bodyAngle), PhysicsScene2D::angleOf(c.transform().rotation()) - bodyAngle};
}

bool samePlacement(const Placement& a, Vec2 offset, float angle) {
  // Placements are recomputed from world transforms, where rounding leaves small differences; an
  // exact comparison would remake colliders and break their contacts.
  constexpr float kEps = 1e-5f;
  return std::abs(a.offset.x - offset.x) < kEps && std::abs(a.offset.y - offset.y) < kEps &&
         std::abs(a.angle - angle) < kEps;
}

float area(const physics::Shape2D& s) {
  return s.type == physics::ShapeType2D::Circle ? 3.14159265f * s.radius * s.radius
                                                : s.size.x * s.size.y;
}

}  // namespace

float PhysicsScene2D::angleOf(Quat rotation) {
  const Vec3 x = rotation * Vec3::right();
  // The angle of the turned x axis, from -pi to pi; tilt out of the plane is dropped.
  return std::atan2(x.y, x.x);
}

PhysicsScene2D::PhysicsScene2D(const physics::LayerMatrix& layers, Vec2 gravity) : world_(gravity) {
  for (int a = 0; a < physics::kLayerCount; ++a) {
    for (int b = a; b < physics::kLayerCount; ++b) {
      if (!layers.collides(a, b)) world_.setLayersCollide(a, b, false);
    }
  }
}

PhysicsScene2D::~PhysicsScene2D() = default;

PhysicsScene2D& PhysicsScene2D::of(Scene& scene) {
  if (auto* p = scene.extension<PhysicsScene2D>()) return *p;
  const Physics* physics = Runtime::current().subsystem<Physics>();
  return scene.addExtension(
      std::make_unique<PhysicsScene2D>(physics ? physics->layers() : physics::LayerMatrix{}));
}

Collider2D* PhysicsScene2D::colliderOf(UserData data) {
  // The checked cast gives null for an id that belongs to something other than a 2D collider.
  return dynamic_cast<Collider2D*>(Object::find(static_cast<InstanceId>(data.value)));
}

float PhysicsScene2D::massOf(const Rigidbody2D& body) const {
  if (body.bodyType != RigidbodyType2D::Dynamic) return 0;
  float m = 0;
  // Sums density times area, triggers included: a 2 by 3 box of density 0.5 adds 3. A negative
  // density counts as zero.
  for (const Collider2D* c : colliders_) {
    if (c->body_ == &body && !c->collider_.empty())
      m += std::max(c->density, 0.f) * area(c->shape());
  }
  return m > 0 ? m : 1.f;  // Box2D gives a body without mass a mass of 1
}

void PhysicsScene2D::createWorldBody(Rigidbody2D& b) {
  b.body_ = world_.createBody(b.definition());
  b.syncedPose_ = b.transform().poseVersion();
  // Read back from the world instead of the transform, so syncOut later compares values from the
  // same source exactly.
  b.writtenPosition_ = world_.position(b.body_);
  b.writtenAngle_ = world_.angle(b.body_);
}

void PhysicsScene2D::attach(Collider2D& c) {
  Rigidbody2D* body = c.attachedRigidbody();
  // A body not registered in this scene has no id usable in this world, so the collider gets a
  // static body instead.
  if (body && body->scene_ != this) body = nullptr;
  physics::Collider2DDef def;
  def.shape = c.shape();
  def.density = c.density;
  def.friction = c.friction;
  def.bounciness = c.bounciness;
  def.isTrigger = c.isTrigger;
  def.layer = c.sceneObject().layer();
  def.userData = UserData{static_cast<std::uint64_t>(c.instanceId())};
  physics::Body2DId target;
  if (body) {
    target = body->body_;
    if (&body->sceneObject() != &c.sceneObject()) {
      const Placement p = placementOn(c, body->transform());
      // Moves the shape into the body's frame. With placement offset (2, 0), angle 90 degrees and
      // shape offset (1, 0), the shape lands at (2, 1).
      def.shape.offset = p.offset + rotate(def.shape.offset, p.angle);
      def.shape.angle += p.angle;
      c.bodyOffset_ = p.offset;
      c.bodyAngle_ = p.angle;
    }
  } else {
    // Box2D keeps every fixture on a body: a collider of its own gets a static one.
    physics::Body2DDef fixed;
    fixed.type = physics::BodyType2D::Static;
    fixed.position = planar(c.transform().position());
    fixed.angle = angleOf(c.transform().rotation());
    c.ownBody_ = world_.createBody(fixed);
    target = c.ownBody_;
  }
  c.collider_ = world_.createCollider(def, target);
  c.body_ = body;
  c.layer_ = def.layer;
  c.syncedPose_ = c.transform().poseVersion();
}

void PhysicsScene2D::detach(Collider2D& c) {
  if (!c.ownBody_.empty()) {
    world_.destroyBody(c.ownBody_);  // its collider goes with it
  } else if (!c.collider_.empty()) {
    world_.destroyCollider(c.collider_);
  }
  c.ownBody_ = {};
  c.collider_ = {};
  c.body_ = nullptr;
}

void PhysicsScene2D::syncIn() {
  for (Rigidbody2D* b : bodies_) {
    const Transform& t = b->transform();
    if (t.poseVersion() != b->syncedPose_) {
      world_.setTransform(b->body_, planar(t.position()), angleOf(t.rotation()));
      b->syncedPose_ = t.poseVersion();
      // Taken from the world after the teleport, so syncOut does not mistake it for simulated
      // motion.
      b->writtenPosition_ = world_.position(b->body_);
      b->writtenAngle_ = world_.angle(b->body_);
    }
    // Kept before the step because solving contacts changes velocities, and collision records
    // report the starting ones.
    b->stepStartVelocity_ = world_.velocity(b->body_);
  }
  for (Collider2D* c : colliders_) {
    const Transform& t = c->transform();
    // The 2D world has no way to change a collider's layer or place on its body: such a
    // collider is made again, which ends its contacts and begins them anew.
    if (c->sceneObject().layer() != c->layer_) {
      detach(*c);
      attach(*c);
      continue;
    }
    if (t.poseVersion() == c->syncedPose_) continue;
    c->syncedPose_ = t.poseVersion();
    if (!c->ownBody_.empty()) {
      // The static body moves and takes its collider along, so nothing is made again.
      world_.setTransform(c->ownBody_, planar(t.position()), angleOf(t.rotation()));
    } else if (c->body_ && &c->body_->sceneObject() != &c->sceneObject() &&
               !samePlacement(placementOn(*c, c->body_->transform()), c->bodyOffset_,
                              c->bodyAngle_)) {
      // Reached only when the collider shifted relative to its body; being carried along by the
      // body changes the pose version but not the placement.
      detach(*c);
      attach(*c);
    }
  }
}

void PhysicsScene2D::syncOut() {
  for (Rigidbody2D* b : bodies_) {
    if (b->bodyType == RigidbodyType2D::Static) continue;
    const Vec2 p = world_.position(b->body_);
    const float a = world_.angle(b->body_);
    if (p == b->writtenPosition_ && a == b->writtenAngle_) continue;  // asleep or at rest
    Transform& t = b->transform();
    // z is kept, since the world knows only x and y; any tilt is replaced by a turn about z.
    t.setPositionAndRotation({p.x, p.y, t.position().z}, Quat::axisAngle(Vec3::forward(), a));
    b->syncedPose_ = t.poseVersion();
    b->writtenPosition_ = p;
    b->writtenAngle_ = a;
  }
  colliderPosesFollowBodies();
}

void PhysicsScene2D::simulate(float dt) {
  syncIn();
  world_.step(dt);
  syncOut();
  deliver();
}

namespace {

// Calls `f` on every live component of the collider's object, and of its body's object when that
// is another one.
template <class F>
void toComponentsOf(Collider2D& c, F&& f) {
  auto visit = [&](SceneObject& o) {
    // Pointers are copied first, because a receiver may add components and upset a loop over the
    // object's own list.
    std::vector<Component*> targets;
    for (const auto& comp : o.components())
      targets.push_back(comp.get());
    for (Component* comp : targets) {
      if (!comp->isDestroyed() && comp->isActiveAndEnabled()) f(*comp);
    }
  };
  visit(c.sceneObject());
  // The body's object is visited only when it is another one, or its components would hear the
  // same notice twice.
  if (Rigidbody2D* b = c.attachedRigidbody(); b && &b->sceneObject() != &c.sceneObject())
    visit(b->sceneObject());
}

}  // namespace

Collision2D PhysicsScene2D::collisionFor(Collider2D& receiver, Collider2D& other,
                                         const physics::Notice2D& n, bool receiverIsA) {
  Collision2D c;
  c.collider = &other;
  c.rigidbody = other.attachedRigidbody();
  c.gameObject = &other.sceneObject();
  auto startVelocity = [](const Collider2D& side) {
    // A collider without a Rigidbody2D counts as standing still. Velocities of (3, 0) for the
    // other side and (-1, 0) for the receiver give a relative velocity of (4, 0).
    return side.body_ ? side.body_->stepStartVelocity_ : Vec2{};
  };
  c.relativeVelocity = startVelocity(other) - startVelocity(receiver);
  // The world's normal points from b towards a: the way a is pushed.
  c.normal = receiverIsA ? n.normal : n.normal * -1.f;
  for (int i = 0; i < n.pointCount; ++i)
    c.contacts.push_back({n.points[i], c.normal});
  return c;
}

void PhysicsScene2D::deliver() {
  using physics::Notice2DType;
  // The world keeps this step's notices unchanged until its next step, whatever receivers do.
  for (const physics::Notice2D& n : world_.notices()) {
    Collider2D* a = colliderOf(n.a.colliderData);
    Collider2D* b = colliderOf(n.b.colliderData);
    if (!a || !b) continue;  // the other side is gone
    switch (n.type) {
      case Notice2DType::TriggerEnter:
        toComponentsOf(*a, [&](Component& c) { c.onTriggerEnter2D(*b); });
        toComponentsOf(*b, [&](Component& c) { c.onTriggerEnter2D(*a); });
        break;
      case Notice2DType::TriggerExit:
        toComponentsOf(*a, [&](Component& c) { c.onTriggerExit2D(*b); });
        toComponentsOf(*b, [&](Component& c) { c.onTriggerExit2D(*a); });
        break;
      case Notice2DType::CollisionEnter:
      case Notice2DType::CollisionExit: {
        // Both records are built before anyone is told, so each describes the pair as it stood
        // before either side reacted.
        const Collision2D forA = collisionFor(*a, *b, n, true);
        const Collision2D forB = collisionFor(*b, *a, n, false);
        const bool enter = n.type == Notice2DType::CollisionEnter;
        toComponentsOf(*a, [&](Component& c) {
          enter ? c.onCollisionEnter2D(forA) : c.onCollisionExit2D(forA);
        });
        toComponentsOf(*b, [&](Component& c) {
          enter ? c.onCollisionEnter2D(forB) : c.onCollisionExit2D(forB);
        });
        break;
      }
    }
  }
}

}  // namespace engine
