#pragma once

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Tamsel::Collections {

// Base of components of which one instance may exist per run. A subclass calls
// InitSingleton(this) first thing in onCreate and does nothing else when it gets false.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* instance() { return instance_.get(); }

  void onCreate() override { InitSingleton(static_cast<T*>(this)); }

  // False, with this component's scene object destroyed, when a live instance exists already.
  virtual bool InitSingleton(T* newInstance) {
    if (instance_) {
      engine::runtime().destroy(&sceneObject());
      return false;
    }
    instance_ = newInstance;
    return true;
  }

 private:
  static inline engine::Ref<T> instance_;
};

// Marks its scene object to survive scene changes.
class DontDestroyOnLoad : public engine::Component {
 public:
  void onCreate() override { engine::runtime().keepAcrossScenes(sceneObject()); }
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Collections
