/*
 * Keeps the load state of one scene and its place in a tree of scenes that depend on each other.
 * Load either passes the request to the queue, the swap slot or the engine, or holds it back until
 * the parent has arrived. SceneLoaded then loads the waiting children, and SceneUnloaded unloads
 * them. Parents own their children through shared pointers and children point back weakly, so a
 * link to a parent does not keep it alive.
 */
#include "game/scenes/SceneData.h"

#include "engine/core/TypeBuilder.h"
#include "game/scenes/EngineScenes.h"
#include "game/scenes/SceneQueue.h"
#include "game/scenes/SceneSwap.h"

#include <algorithm>
#include <cassert>

namespace Tamsel::SceneManagement {

SceneData::SceneData(std::string name, engine::LoadMode mode, SceneType sceneType, bool isAsync)
    : name(std::move(name)), mode(mode), sceneType(sceneType), isAsync(isAsync) {}

void SceneData::ResetRuntime() {
  children.clear();
  isLoaded = false;
  isRestarting = false;
  parent.reset();
}

std::shared_ptr<SceneData> SceneData::Child(const std::string& childName) const {
  for (const auto& c : children) {
    if (c->name == childName) return c;
  }
  return nullptr;
}

void SceneData::RemoveChild(const std::string& childName) {
  std::erase_if(children, [&](const auto& c) { return c->name == childName; });
}

bool SceneData::IsSelfOrAncestor(const SceneData& other) const {
  // Parents are never set into a cycle (the controller refuses one), so the walk ends.
  std::shared_ptr<const SceneData> hold;
  // hold keeps the parent alive while at points to it; the next parent is locked before the
  // previous one is released.
  for (const SceneData* at = this; at; hold = at->parent.lock(), at = hold.get()) {
    if (at == &other) return true;
  }
  return false;
}

// Leaves the old parent before joining the new one, so a record is listed under one parent at a
// time. Passing the current parent again is allowed and re-lists the record.
void SceneData::SetParent(const std::shared_ptr<SceneData>& newParent) {
  if (auto old = parent.lock()) old->RemoveChild(name);
  parent.reset();
  if (!newParent) return;
  std::shared_ptr<SceneData> self = weak_from_this().lock();
  assert(self && "scene records are shared: make them with std::make_shared");
  if (!self) return;
  // Children are unique by name: a namesake is replaced in its place.
  auto same = std::find_if(newParent->children.begin(), newParent->children.end(),
                           [&](const auto& c) { return c->name == name; });
  if (same != newParent->children.end()) {
    *same = self;
  } else {
    newParent->children.push_back(self);
  }
  parent = newParent;
}

// True when the request was handed on, false when it was held back. The limit matters only to
// Queue scenes.
bool SceneData::Load(std::int32_t limit) {
  if (std::shared_ptr<SceneData> p = parent.lock()) {
    // Held back: the parent's arrival loads its children.
    if (!p->isLoaded) {
      // Takes over the parent's restart flag, so this record's own children wait as well.
      isRestarting = p->isRestarting;
      SetParent(p);
      return false;
    }
    // The parent is loaded but about to be loaded again, so the child waits for the new arrival.
    if (p->isRestarting) {
      isRestarting = true;
      SetParent(p);
      return false;
    }
  }
  switch (sceneType) {
    case SceneType::Queue: {
      std::shared_ptr<SceneData> self = weak_from_this().lock();
      assert(self && "scene records are shared: make them with std::make_shared");
      if (!self) return false;
      SceneQueue::LoadSceneAsync(self, mode, limit);
      break;
    }
    case SceneType::Swap: {
      std::shared_ptr<SceneData> self = weak_from_this().lock();
      assert(self && "scene records are shared: make them with std::make_shared");
      if (!self) return false;
      SceneSwap::LoadSceneAsync(self, mode);
      break;
    }
    default:
      EngineScenes::Load(name, mode, isAsync);
      break;
  }
  return true;
}

bool SceneData::Unload() {
  std::shared_ptr<SceneData> p = parent.lock();
  // While a parent restarts, its unload notice reaches the children here; refusing keeps them
  // attached, so the parent's next arrival loads them again.
  if (isRestarting || (p && p->isRestarting)) return false;
  // Detached first, so that a later arrival of the parent does not bring this scene back.
  SetParent(nullptr);
  switch (sceneType) {
    case SceneType::Queue:
      SceneQueue::UnloadSceneAsync();
      return false;
    case SceneType::Swap:
      SceneSwap::UnloadSceneAsync();
      return true;
    default:
      if (isAsync) {
        EngineScenes::UnloadAsync(name);
        return true;
      }
      // Such a scene leaves only when a single-mode load replaces every scene.
      isLoaded = false;
      return false;
  }
}

void SceneData::SceneLoaded() {
  // Both flags have to change before the loop, since each child's Load checks them on its parent
  // and would hold itself back again.
  isLoaded = true;
  isRestarting = false;
  const auto waiting = children;  // loads may re-attach or detach children
  for (const auto& child : waiting)
    child->Load(-1);
}

void SceneData::SceneUnloaded() {
  isLoaded = false;
  // Copied because a child's Unload removes it from children during the loop.
  const auto dependents = children;
  for (const auto& child : dependents)
    child->Unload();
}

void SceneData::reflect(engine::TypeRegistry& r) {
  // The numbers are part of the request format: the controller casts element 3 straight to this
  // type.
  r.enumeration<SceneType>("Tamsel.SceneManagement.SceneType",
                           {{"Default", 0}, {"Queue", 1}, {"Swap", 2}});
  // The engine's load mode, as scene records write it.
  r.enumeration<engine::LoadMode>("engine.LoadMode", {{"Single", 0}, {"Additive", 1}});
  // Only the configured settings are registered; the loaded and restarting flags and the tree
  // links are run-time state.
  r.type<SceneData>("Tamsel.SceneManagement.SceneData")
      .field<&SceneData::name>("name")
      .field<&SceneData::mode>("mode")
      .field<&SceneData::sceneType>("sceneType")
      .field<&SceneData::doTransitionAnim>("doTransitionAnim")
      .field<&SceneData::isAsync>("isAsync");
}

}  // namespace Tamsel::SceneManagement
