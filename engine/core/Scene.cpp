/*
 * Keeps a scene's objects in one flat owning list, in the order they joined, while the hierarchy
 * exists only in the parent and child links of their transforms. Searches therefore either walk
 * those links or scan the list. Ownership moves between scenes through release and adopt, and
 * destroyed objects stay in the list, skipped by the searches, until freeDestroyed erases them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <functional>

namespace engine {

Scene::~Scene() {
  // Children before parents is not needed: objects only point at each other.
  extensions_.clear();
  objects_.clear();
}

SceneObject& Scene::createObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  SceneObject& ref = *object;
  ref.scene_ = this;
  if (parent) ref.transform().setParent(parent, false);
  objects_.push_back(std::move(object));
  // Set last, so the parent is linked while the object is still detached. In a scene that is not
  // loaded it stays false, and component callbacks wait.
  ref.attached_ = loaded_;
  return ref;
}

std::vector<SceneObject*> Scene::rootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (!o->isDestroyed() && !o->transform().parent()) out.push_back(o.get());
  }
  return out;
}

SceneObject* Scene::find(std::string_view name) const {
  std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
    // A destroyed object hides its whole subtree from the search.
    if (o.isDestroyed()) return nullptr;
    if (o.name() == name) return &o;
    for (Transform* c : o.transform().children()) {
      if (SceneObject* hit = search(c->sceneObject())) return hit;
    }
    return nullptr;
  };
  for (SceneObject* root : rootObjects()) {
    if (SceneObject* hit = search(*root)) return hit;
  }
  return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->isDestroyed() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

void Scene::adopt(std::vector<std::unique_ptr<SceneObject>> objects) {
  for (auto& o : objects) {
    o->scene_ = this;
    objects_.push_back(std::move(o));
  }
}

std::vector<std::unique_ptr<SceneObject>> Scene::release(SceneObject& root) {
  std::vector<SceneObject*> tree;
  std::function<void(SceneObject&)> gather = [&](SceneObject& o) {
    tree.push_back(&o);
    for (Transform* c : o.transform().children())
      gather(c->sceneObject());
  };
  gather(root);
  std::vector<std::unique_ptr<SceneObject>> out;
  for (auto& o : objects_) {
    // Moving an owner out leaves a null in the list, erased below; both lists keep their order.
    if (std::find(tree.begin(), tree.end(), o.get()) != tree.end()) out.push_back(std::move(o));
  }
  std::erase(objects_, nullptr);
  return out;
}

void Scene::freeDestroyed() {
  // Detach destroyed objects from live parents first, so no live transform keeps a dangling child.
  for (const auto& o : objects_) {
    if (!o->isDestroyed()) continue;
    Transform* p = o->transform().parent();
    // A destroyed parent is freed in this same pass, so only a surviving one needs its child list
    // corrected.
    if (p && !p->sceneObject().isDestroyed()) {
      std::erase(p->children_, &o->transform());
      p->changed();
    }
  }
  std::erase_if(objects_, [](const auto& o) { return o->isDestroyed(); });
  for (const auto& o : objects_) {
    std::erase_if(o->components_, [](const auto& c) { return c->isDestroyed(); });
  }
}

}  // namespace engine
