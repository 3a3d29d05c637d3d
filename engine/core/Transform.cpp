/*
 * Stores only the local pose and derives the world pose on demand by recursing up the parents, so
 * nothing cached can go stale. World setters convert back to local through the parent, and every
 * setter ends in touch, which bumps the version and notifies observers down the whole subtree.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

void Transform::changed() {
  if (observer_.id() == 0) return;
  if (Component* o = observer_.get()) o->onTransformChanged();
}

void Transform::touch() {
  ++poseVersion_;
  changed();
  for (Transform* c : children_)
    c->touch();
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = q;
  touch();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  touch();
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 p = rotation().inverse() * (world - position());
  // A flattened axis has no inverse, so it yields 0 instead of dividing by zero: scale (2, 0, 1)
  // turns the unrotated offset (4, 5, 6) into (2, 0, 6).
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  touch();
}

void Transform::setRotation(Quat q) {
  localRotation_ = parent_ ? parent_->rotation().inverse() * q : q;
  touch();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Transform* t = parent; t; t = t->parent_) {
    if (t == this) return;  // would make a cycle
  }
  // Read the world pose before parent_ changes, since both calls walk the current parent chain.
  // Local scale isn't compensated, so lossyScale may differ under the new parent.
  Vec3 p = position();
  Quat r = rotation();
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_->changed();
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->changed();
  }
  if (keepWorld) {
    setPosition(p);
    setRotation(r);
  }
  // Needed when keepWorld is false: the local pose is unchanged, but the world pose may have
  // moved.
  touch();
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_) {
    if (!c->sceneObject().isDestroyed() && c->sceneObject().name() == name) return c;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return t;
}

}  // namespace engine
