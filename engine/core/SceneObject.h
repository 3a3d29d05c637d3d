// A node of a scene: a name, a layer, a tag, an active flag, a transform and components.
#pragma once

#include "engine/core/CachedCast.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer & 31; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs creation, enable and disable callbacks on the objects whose activity changes, parents
  // before children.
  void setActive(bool active);

  bool survivesSceneChanges() const { return survives_; }
  bool hiddenFromHierarchy() const { return hidden_; }
  void setHiddenFromHierarchy(bool hidden) { hidden_ = hidden; }

  // Adds a component; on an active object it is created and enabled at once.
  template <class T>
  T& addComponent() {
    auto c = std::make_unique<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component);

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = cachedCast<T>(c.get()); t && !c->isDestroyed()) return t;
    }
    return nullptr;
  }
  Component* getComponent(const TypeInfo& type) const;
  Component* getComponent(std::string_view dottedClassName) const;
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = cachedCast<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* getComponentInChildren() const;
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Component;
  friend class ContentLoader;
  friend class SceneManager;

  void attach(std::unique_ptr<Component> component);
  // Brings every component into the state its flags ask for (live or not), creating it first
  // when the object is active for the first time.
  void refreshComponents();
  void refreshTree();
  void markDestroyed();
  void runDestroyCallbacks();

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool survives_ = false;
  bool hidden_ = false;
  bool attached_ = false;  // belongs to a loaded scene; callbacks wait until then
};

template <class T>
T* Component::getComponent() const {
  return object_ ? object_->getComponent<T>() : nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren() const {
  if (T* t = getComponent<T>()) return t;
  for (Transform* c : transform_->children()) {
    if (T* t = c->sceneObject().getComponentInChildren<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (T* c = t->sceneObject().getComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
