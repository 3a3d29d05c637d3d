#include "engine/core/SceneObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) {
  setName(std::move(name));
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->object_ = this;
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->sceneObject().activeSelf_) return false;
  }
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (attached_) refreshTree();
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  attach(std::move(component));
  return ref;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  if (attached_) refreshComponents();
  (void)c;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (!c->isDestroyed() && c->type().isA(type)) return c.get();
  }
  return nullptr;
}

Component* SceneObject::getComponent(std::string_view dottedClassName) const {
  const TypeInfo* t = registry().find(dottedClassName);
  return t ? getComponent(*t) : nullptr;
}

// The callback order, in one place:
// - An object that becomes active in the hierarchy (a scene load attaching it, setActive(true) on
//   it or a parent, or a component added to an active object): for each component in order,
//   onCreate the first time, then onEnable when the component is enabled. Parents come before
//   their children.
// - An object that stops being active: onDisable on each live component, and every routine of
//   its components ends.
// - onStart runs later, from the frame loop, before the component's first update.
// Callbacks may add components or change the hierarchy; each pass re-reads the live state.
void SceneObject::refreshComponents() {
  Runtime& rt = Runtime::current();
  const bool active = attached_ && !isDestroyed() && activeInHierarchy();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->isDestroyed()) continue;
    if (active) {
      if (!c->created_) {
        c->created_ = true;
        c->onCreate();
      }
      if (c->enabled_ && !c->live_ && !c->isDestroyed() && activeInHierarchy()) rt.goLive(*c);
    } else if (c->live_) {
      rt.goDormant(*c);
    }
  }
  if (!active) {
    for (const auto& c : components_)
      rt.routines().stopAll(c.get());
  }
}

void SceneObject::refreshTree() {
  refreshComponents();
  std::vector<Transform*> children = transform_->children();
  for (Transform* child : children) {
    SceneObject& o = child->sceneObject();
    if (!o.isDestroyed() && o.transform_->parent() == transform_) o.refreshTree();
  }
}

void SceneObject::markDestroyed() {
  destroyed_ = true;
  for (auto& c : components_)
    c->destroyed_ = true;
  for (Transform* child : transform_->children())
    child->sceneObject().markDestroyed();
}

void SceneObject::runDestroyCallbacks() {
  Runtime& rt = Runtime::current();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->live_) rt.goDormant(*c);
    rt.routines().stopAll(c);
    if (c->created_ && !c->destroyRan_) {
      c->destroyRan_ = true;
      c->onDestroy();
    }
  }
  std::vector<Transform*> children = transform_->children();
  for (Transform* child : children)
    child->sceneObject().runDestroyCallbacks();
}

}  // namespace engine
