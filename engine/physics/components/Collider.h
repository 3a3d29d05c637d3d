// Colliders: a shape on a scene object, attached to the nearest enabled Rigidbody on the object
// or a parent, or static without one. The object's layer is the collider's layer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsScene;
class Rigidbody;

// Friction and bounciness shared by colliders.
class PhysicsMaterialAsset : public DataAsset {
 public:
  float friction = 0.6f;
  float bounciness = 0;
  physics::CombineRule frictionCombine = physics::CombineRule::Average;
  physics::CombineRule bounceCombine = physics::CombineRule::Average;
  static void reflect(TypeRegistry& r);
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;
  Ref<PhysicsMaterialAsset> material;

  // Searches the object and its parents for the nearest enabled body.
  Rigidbody* attachedRigidbody() const;
  // The body its physics scene attached it to, null when static or not in a scene: what
  // attachedRigidbody found when the collider was last attached, without the search.
  Rigidbody* attachedBody() const { return body_; }
  // Calls `f` on every live component of this collider's object, and of its body's object when
  // that is another one: the components that hear its physics and pointer notices.
  template <class F>
  void forEachListener(F&& f) const;
  // The world-space shape, with the object's scale applied.
  virtual physics::Shape shape() const = 0;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);

 private:
  friend class PhysicsScene;
  template <class, class, class>
  friend class PhysicsSceneBase;
  const Component* attachedRigidbodyComponent() const;
  PhysicsScene* scene_ = nullptr;
  physics::ColliderId collider_;
  Rigidbody* body_ = nullptr;       // the body it is attached to, if any
  std::uint32_t syncedPose_ = ~0u;  // the transform's pose version it last matched
  physics::Shape syncedShape_;      // the shape its world collider has
  int layer_ = 0;
};

template <class F>
void Collider::forEachListener(F&& f) const {
  auto visit = [&](const SceneObject& o) {
    // A snapshot, since a listener may add components; objects rarely carry more than a few.
    constexpr std::size_t kInline = 16;
    Component* inlineTargets[kInline];
    std::vector<Component*> moreTargets;
    const auto& components = o.components();
    Component** targets = inlineTargets;
    if (components.size() > kInline) {
      moreTargets.resize(components.size());
      targets = moreTargets.data();
    }
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i)
      targets[i] = components[i].get();
    for (std::size_t i = 0; i < n; ++i) {
      if (!targets[i]->isDestroyed() && targets[i]->isActiveAndEnabled()) f(*targets[i]);
    }
  };
  visit(sceneObject());
  const Component* body = attachedRigidbodyComponent();
  if (body && &body->sceneObject() != &sceneObject()) visit(body->sceneObject());
}

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();
  physics::Shape shape() const override;
  static void reflect(TypeRegistry& r);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  physics::Shape shape() const override;
  static void reflect(TypeRegistry& r);
};

// Capsules and cylinders lie along `direction`: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  physics::Shape shape() const override;
  static void reflect(TypeRegistry& r);
};

class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 1;
  int direction = 1;
  physics::Shape shape() const override;
  static void reflect(TypeRegistry& r);
};

}  // namespace engine
