/*
 * Turns scene requests given by name or path into calls on the engine's scene manager and keeps
 * account of asynchronous work between frames. Load counts each asynchronous load before starting
 * it; Arrived takes the count back on completion and carries out an unload that was waiting.
 * UnloadAsync prefers a scene already loaded and otherwise leaves a waiting unload. Loads and
 * waiting unloads are both keyed by the path from Resolve, so a short name and a full path meet in
 * one entry.
 */
#include "game/scenes/EngineScenes.h"

#include "engine/core/Runtime.h"
#include "game/scenes/SceneData.h"

#include <spdlog/spdlog.h>

namespace Tamsel::SceneManagement {
namespace {

int count(const std::map<std::string, int>& counts, const std::string& name) {
  auto it = counts.find(name);
  return it == counts.end() ? 0 : it->second;
}

// The scene an operation brought, if it is still loaded: a listener of the loaded notice may
// have unloaded it (by a single-mode load) before the operation reported.
engine::Scene* stillLoaded(const engine::AsyncOperation& op) {
  for (engine::Scene* scene : engine::runtime().scenes().loaded()) {
    if (scene == op.scene()) return scene;
  }
  return nullptr;
}

}  // namespace

EngineScenes::RunState& EngineScenes::state() {
  return engine::runtime().ensureSubsystem<RunState>();
}

std::string EngineScenes::NameOf(const engine::Scene& scene) {
  const std::string& path = scene.name();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  return path.substr(path.rfind('/') + 1);
}

std::string EngineScenes::PathOf(const engine::Scene& scene) {
  return "scenes/" + scene.name() + ".json";
}

std::string EngineScenes::Resolve(const std::string& nameOrPath) {
  engine::SceneManager& scenes = engine::runtime().scenes();
  // An exact path wins over a short name; the search below runs only when no scene has that path.
  if (nameOrPath.empty() || scenes.exists(nameOrPath)) return nameOrPath;
  for (const std::string& path : scenes.list()) {
    if (path.substr(path.rfind('/') + 1) == nameOrPath) return path;
  }
  return nameOrPath;  // the engine's answer names the problem
}

void EngineScenes::Load(const std::string& nameOrPath, engine::LoadMode mode, bool async) {
  engine::SceneManager& scenes = engine::runtime().scenes();
  const std::string name = Resolve(nameOrPath);
  if (!async) {
    if (auto loaded = scenes.load(name, mode); !loaded)
      spdlog::warn("scene controller: {}", loaded.error());
    return;
  }
  ++state().loading[name];
  // The name is captured by value because the local is gone when the load completes.
  scenes.loadAsync(name, mode)->completed.connect([name](engine::AsyncOperation& op) {
    Arrived(name, op);
  });
}

void EngineScenes::Arrived(const std::string& name, engine::AsyncOperation& op) {
  RunState& s = state();
  // Erasing at zero keeps only paths in flight; count() reads a missing entry as 0.
  if (--s.loading[name] <= 0) s.loading.erase(name);
  if (!op.error().empty()) spdlog::warn("scene controller: {}", op.error());
  auto waiting = s.unloadOnArrival.find(name);
  if (waiting == s.unloadOnArrival.end()) return;
  // The unload was meant for the scene this load brings (or would have brought).
  if (--waiting->second <= 0) s.unloadOnArrival.erase(waiting);
  // The waiting unload is used up even if the load failed. The scene is matched by pointer among
  // the loaded ones, so one already gone is not touched.
  if (engine::Scene* scene = stillLoaded(op); scene && !s.unloading.count(scene->handle())) {
    StartUnload(*scene);
  }
}

void EngineScenes::UnloadAsync(const std::string& nameOrPath) {
  RunState& s = state();
  for (engine::Scene* scene : engine::runtime().scenes().loaded()) {
    const bool named = scene->name() == nameOrPath || NameOf(*scene) == nameOrPath;
    // Skipping scenes already on their way out lets two requests for one name unload two copies.
    if (named && !s.unloading.count(scene->handle())) {
      StartUnload(*scene);
      return;
    }
  }
  const std::string name = Resolve(nameOrPath);
  // Each load in flight can take one waiting unload: with two loads and one unload waiting, a
  // second is accepted and a third is only logged.
  if (count(s.loading, name) > count(s.unloadOnArrival, name)) {
    ++s.unloadOnArrival[name];
    return;
  }
  spdlog::debug("scene controller: no scene '{}' to unload", name);
}

void EngineScenes::StartUnload(engine::Scene& scene) {
  // The callback keeps the handle, not the scene, which is gone once its unload completes.
  const int handle = scene.handle();
  state().unloading.insert(handle);
  engine::runtime().scenes().unloadAsync(scene)->completed.connect(
      [handle](engine::AsyncOperation&) { state().unloading.erase(handle); });
}

}  // namespace Tamsel::SceneManagement
