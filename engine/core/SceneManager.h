// Loads content scenes (content/scenes/<name>.json) single or additive, synchronously or over
// later frames, and unloads them.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Runtime;

enum class LoadMode { Single, Additive };

// The progress of an asynchronous load or unload. Completion is delivered at the start of a later
// frame (step 2 of the frame), never in the frame that asked.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.f : progress_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  Scene* scene() const { return scene_; }
  Signal<AsyncOperation&> completed;

 private:
  friend class SceneManager;
  bool done_ = false;
  float progress_ = 0;
  std::string error_;
  Scene* scene_ = nullptr;
};

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  // Loads now. Single mode unloads every other loaded scene first.
  Result<Scene*> load(const std::string& name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> loadAsync(const std::string& name,
                                            LoadMode mode = LoadMode::Single);
  // Unloads now: every object gets its disable and destroy callbacks.
  bool unload(Scene& scene);
  std::shared_ptr<AsyncOperation> unloadAsync(Scene& scene);
  // An empty scene made at run time (tests, generated levels).
  Scene& create(const std::string& name);

  bool exists(const std::string& name) const;
  // Every scene file under content/scenes/ by name.
  std::vector<std::string> list() const;

  Scene* find(const std::string& name) const;
  // The first loaded scene, in load order, that `accepts(const Scene&)`, or null.
  template <class F>
  Scene* findLoaded(F&& accepts) const {
    for (const auto& s : scenes_) {
      if (s->loaded_ && accepts(std::as_const(*s))) return s.get();
    }
    return nullptr;
  }
  std::vector<Scene*> loaded() const;
  // Calls `visit(Scene&)` on each loaded scene in load order, building no list (hot paths walk
  // the scenes this way). A visitor that may load or unload scenes walks loaded() instead.
  template <class F>
  void forEachLoaded(F&& visit) const {
    for (const auto& s : scenes_) {
      if (s->loaded_) visit(*s);
    }
  }
  Scene* active() const { return active_; }
  bool setActive(Scene& scene);

  // How many frames an asynchronous operation takes to finish (at least 1).
  void setAsyncFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

  Signal<Scene&, LoadMode> sceneLoaded;
  Signal<Scene&> sceneUnloaded;
  Signal<Scene*, Scene*> activeSceneChanged;

  // Called by the runtime at step 2 of every frame.
  void deliverFinished();
  void unloadEverything();

 private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    LoadMode mode;
    int unloading = 0;  // the handle of the scene to unload; 0 for loads
    int framesLeft;
  };
  Result<Scene*> loadInto(const std::string& name, LoadMode mode);
  void unloadNow(Scene& scene);

  Runtime& runtime_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::deque<Pending> pending_;
  Scene* active_ = nullptr;
  int nextHandle_ = 1;
  int asyncFrames_ = 1;
};

}  // namespace engine
