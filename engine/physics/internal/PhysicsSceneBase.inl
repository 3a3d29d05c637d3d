// The members of PhysicsSceneBase, for the scenes' sources to instantiate.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSceneBase.h"

namespace engine {

template <class Derived, class Body, class Collider>
void PhysicsSceneBase<Derived, Body, Collider>::add(Body& b) {
  b.scene_ = &self();
  self().createWorldBody(b);
  bodies_.push_back(&b);
  reattachUnder(b.sceneObject());
  self().bodiesChanged();
}

template <class Derived, class Body, class Collider>
void PhysicsSceneBase<Derived, Body, Collider>::remove(Body& b) {
  std::erase(bodies_, &b);
  for (Collider* c : colliders_) {
    if (c->body_ == &b) self().detach(*c);
  }
  if (!b.body_.empty()) self().world().destroyBody(b.body_);
  b.body_ = {};
  b.scene_ = nullptr;
  reattachUnder(b.sceneObject());
  self().bodiesChanged();
}

template <class Derived, class Body, class Collider>
void PhysicsSceneBase<Derived, Body, Collider>::add(Collider& c) {
  c.scene_ = &self();
  colliders_.push_back(&c);
  self().attach(c);
}

template <class Derived, class Body, class Collider>
void PhysicsSceneBase<Derived, Body, Collider>::remove(Collider& c) {
  self().detach(c);
  std::erase(colliders_, &c);
  c.scene_ = nullptr;
}

template <class Derived, class Body, class Collider>
PhysicsSceneBase<Derived, Body, Collider>::~PhysicsSceneBase() {
  // Components that outlive the scene (moved elsewhere) must not reach back into a freed world.
  for (Body* b : bodies_)
    b->scene_ = nullptr;
  for (Collider* c : colliders_)
    c->scene_ = nullptr;
}

template <class Derived, class Body, class Collider>
void PhysicsSceneBase<Derived, Body, Collider>::reattachUnder(SceneObject& root) {
  for (Collider* c : colliders_) {
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
      if (&t->sceneObject() != &root) continue;
      if (c->attachedRigidbody() != c->body_ || c->collider_.empty()) {
        self().detach(*c);
        self().attach(*c);
      }
      break;
    }
  }
}

template <class Derived, class Body, class Collider>
void PhysicsSceneBase<Derived, Body, Collider>::colliderPosesFollowBodies() {
  for (Collider* c : colliders_) {
    if (c->body_ && &c->body_->sceneObject() == &c->sceneObject())
      c->syncedPose_ = c->transform().poseVersion();
  }
}

}  // namespace engine
