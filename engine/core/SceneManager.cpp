/*
 * Builds scenes from content files, publishes them in load order and tears them down again.
 * Immediate and queued loads both go through loadInto, and every unload ends in unloadNow; queued
 * requests wait in a list that deliverFinished counts down once per call. User callbacks and
 * signals run in the middle of these steps and may load or unload further scenes, so the code
 * flips a scene's loaded flag early and looks its state up again afterwards.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}
SceneManager::~SceneManager() = default;

bool SceneManager::exists(const std::string& name) const {
  // Refuses a name with two dots in a row anywhere, even "a..b", before it becomes part of a path.
  return !name.empty() && name.find("..") == std::string::npos &&
         fs::is_regular_file(runtime_.assets().contentDir() + "/scenes/" + name + ".json");
}

std::vector<std::string> SceneManager::list() const {
  return listJsonFiles(runtime_.assets().contentDir() + "/scenes");
}

Scene& SceneManager::create(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
  Scene& s = *scenes_.back();
  // Loaded from the start, so objects created in it are attached at once. Neither sceneLoaded nor
  // activeSceneChanged is emitted here.
  s.loaded_ = true;
  if (!active_) active_ = &s;
  return s;
}

Result<Scene*> SceneManager::load(const std::string& name, LoadMode mode) {
  return loadInto(name, mode);
}

Result<Scene*> SceneManager::loadInto(const std::string& name, LoadMode mode) {
  if (!exists(name))
    return Result<Scene*>::failure("no scene '" + name + "' (scenes/" + name + ".json)");
  const std::string file = "scenes/" + name + ".json";
  // Build into a scene that is not loaded yet, so no callback runs before everything is set.
  auto scene = std::make_unique<Scene>(name, nextHandle_++);
  ContentLoader loader(runtime_.assets());
  auto built = loader.loadSceneFile(*scene, runtime_.assets().contentDir() + "/" + file, file);
  // Returning before the unloads below means a failed Single load leaves the current scenes in
  // place.
  if (!built) return Result<Scene*>::failure(built.error());

  if (mode == LoadMode::Single) {
    // As in unloadEverything: a destroy callback may unload another scene on the way.
    for (std::vector<Scene*> others = loaded(); !others.empty(); others = loaded())
      unloadNow(*others.front());
  }
  Scene* s = scene.get();
  scenes_.push_back(std::move(scene));
  s->loaded_ = true;
  // A copy of the pointers, because creation callbacks may add objects and so reallocate the
  // scene's own list.
  std::vector<SceneObject*> all;
  for (const auto& o : s->objects_)
    all.push_back(o.get());
  // Every object is attached before the first callback runs, so a callback that activates another
  // object or adds a component to it takes effect immediately.
  for (SceneObject* o : all)
    o->attached_ = true;
  for (SceneObject* o : all) {
    if (!o->isDestroyed()) o->refreshComponents();
  }
  if (mode == LoadMode::Single || !active_) {
    Scene* previous = active_;
    active_ = s;
    activeSceneChanged.emit(previous, s);
  }
  sceneLoaded.emit(*s, mode);
  return s;
}

std::shared_ptr<AsyncOperation> SceneManager::loadAsync(const std::string& name, LoadMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({op, name, mode, 0, asyncFrames_});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadAsync(Scene& scene) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = &scene;
  pending_.push_back({op, scene.name(), LoadMode::Additive, scene.handle(), asyncFrames_});
  return op;
}

void SceneManager::deliverFinished() {
  // Operations finish in the order they were asked for; each completes in its own frame count.
  std::vector<Pending> due;
  // Due operations leave the queue before any of them runs, so requests made by their callbacks
  // wait for a later call.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (--it->framesLeft <= 0) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      // With asyncFrames_ at 3, the first call leaves 2 frames and gives 0.9 * (1 - 2/4) = 0.45,
      // the second gives 0.675, and the third completes the operation.
      it->op->progress_ = 0.9f * (1.f - float(it->framesLeft) / float(asyncFrames_ + 1));
      ++it;
    }
  }
  for (Pending& p : due) {
    if (p.unloading) {
      // By handle: the scene asked for may be gone, and another may live at its address now.
      auto it = std::find_if(scenes_.begin(), scenes_.end(),
                             [&](const auto& s) { return s->handle() == p.unloading; });
      if (it == scenes_.end()) {
        p.op->error_ = "scene '" + p.name + "' is not loaded";
      } else {
        unloadNow(**it);
      }
      // Cleared before the notice goes out, as the scene is freed by now.
      p.op->scene_ = nullptr;
    } else {
      auto r = loadInto(p.name, p.mode);
      if (r) {
        p.op->scene_ = r.value();
      } else {
        p.op->error_ = r.error();
      }
    }
    p.op->done_ = true;
    p.op->completed.emit(*p.op);
  }
}

bool SceneManager::unload(Scene& scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return false;
  unloadNow(scene);
  return true;
}

void SceneManager::unloadNow(Scene& scene) {
  // Stops re-entry when a destroy callback asks to unload the scene that is already unloading.
  if (!scene.loaded_) return;
  scene.loaded_ = false;
  runtime_.sceneUnloading(scene);
  for (SceneObject* root : scene.rootObjects()) {
    // The whole tree reads as destroyed before its first destroy callback runs; later roots are
    // marked only when their turn comes.
    root->markDestroyed();
    root->runDestroyCallbacks();
  }
  sceneUnloaded.emit(scene);
  // Looked up only now, since the callbacks above may have changed the list. The local owner then
  // keeps the scene alive until the function returns, so the active-scene signal and forgetScene
  // can still use it.
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (active_ == &scene) {
    active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    activeSceneChanged.emit(&scene, active_);
  }
  // Its objects may still be queued for destruction; drop those entries with the scene.
  runtime_.forgetScene(scene);
}

std::vector<Scene*> SceneManager::loaded() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) {
    if (s->loaded_) out.push_back(s.get());
  }
  return out;
}

Scene* SceneManager::find(const std::string& name) const {
  return findLoaded([&](const Scene& s) { return s.name() == name; });
}

bool SceneManager::setActive(Scene& scene) {
  if (!scene.loaded_) return false;
  Scene* previous = active_;
  active_ = &scene;
  if (previous != active_) activeSceneChanged.emit(previous, active_);
  return true;
}

void SceneManager::unloadEverything() {
  // Queued operations are dropped without a notice: their isDone stays false and completed is not
  // emitted.
  pending_.clear();
  // A destroy callback may unload another scene (a preview's): ask again after each one.
  for (std::vector<Scene*> all = loaded(); !all.empty(); all = loaded())
    unloadNow(*all.front());
}

}  // namespace engine
