// A loaded scene: it owns its scene objects. Objects marked to survive scene changes move to the
// runtime's persistent scene.
#pragma once

#include "engine/core/CachedCast.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Per-scene state of an engine module (the physics world of the scene, for example).
class SceneExtension {
 public:
  virtual ~SceneExtension() = default;
};

class Scene {
 public:
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  // True once its objects were created and enabled, until unloading begins.
  bool isLoaded() const { return loaded_; }

  // A new object in this scene, as a root or under `parent`; active objects of a loaded scene are
  // created and enabled when their components are added.
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // Objects without a parent, in creation order.
  std::vector<SceneObject*> rootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }
  // Depth-first search of the whole scene by object name.
  SceneObject* find(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  // Appends every component of class T of the scene's objects (active or not), object by object
  // in creation order.
  template <class T>
  void collect(std::vector<T*>& out) const {
    for (const auto& o : objects_) {
      if (o->isDestroyed()) continue;
      for (const auto& c : o->components()) {
        if (auto* t = cachedCast<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
      }
    }
  }

  template <class T>
  T* extension() const {
    for (const auto& e : extensions_) {
      if (auto* t = cachedCast<T>(e.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T& addExtension(std::unique_ptr<T> e) {
    T& ref = *e;
    extensions_.push_back(std::move(e));
    return ref;
  }

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class SceneManager;
  friend class ContentLoader;

  // Takes ownership of objects built elsewhere (a loaded file, a moved tree).
  void adopt(std::vector<std::unique_ptr<SceneObject>> objects);
  // Gives up the objects of the tree under `root`.
  std::vector<std::unique_ptr<SceneObject>> release(SceneObject& root);
  void freeDestroyed();

  std::string name_;
  int handle_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, roots and children
  std::vector<std::unique_ptr<SceneExtension>> extensions_;
};

}  // namespace engine
