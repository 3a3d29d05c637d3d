// The renderers, lights and render settings that are live in the loaded scenes, kept by their
// own enable and disable callbacks so drawing never walks the scene trees. Installed with the
// graphics in windowed runs; headless there is none and the components register nowhere.
#pragma once

#include "engine/core/Runtime.h"

#include <algorithm>
#include <vector>

namespace engine {
class MeshRenderer;
class LineRenderer;
class TextMesh;
class ParticleSystem;
class Light;
class RenderSettings;
}  // namespace engine

namespace engine::graphics {

// Live members of one kind, in the order they went live.
template <class T>
class LiveList {
 public:
  void add(T& item) {
    if (std::find(items_.begin(), items_.end(), &item) == items_.end()) items_.push_back(&item);
  }
  void remove(T& item) { std::erase(items_, &item); }
  const std::vector<T*>& items() const { return items_; }
  T* first() const { return items_.empty() ? nullptr : items_.front(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
};

class RenderRegistry : public Subsystem {
 public:
  // The registry of the current runtime, or null when it has none (headless runs).
  static RenderRegistry* find();

  LiveList<MeshRenderer> meshes;
  LiveList<LineRenderer> lines;
  LiveList<TextMesh> texts;
  LiveList<ParticleSystem> particles;
  LiveList<Light> lights;             // the first one is the sun
  LiveList<RenderSettings> settings;  // the first one sets sky and ambient
};

// For the components' enable and disable callbacks.
template <class T>
void registerLive(LiveList<T> RenderRegistry::*list, T& item) {
  if (RenderRegistry* r = RenderRegistry::find()) (r->*list).add(item);
}
template <class T>
void unregisterLive(LiveList<T> RenderRegistry::*list, T& item) {
  if (RenderRegistry* r = RenderRegistry::find()) (r->*list).remove(item);
}

}  // namespace engine::graphics
