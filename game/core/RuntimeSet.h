#pragma once

#include "engine/core/SceneObject.h"
#include "game/core/ScriptableBases.h"

#include <algorithm>
#include <vector>

namespace Kestrune::Utility {

// A run-time collection shared through an asset; each item at most once.
template <class T>
class RuntimeSet : public ReadOnlySO {
 public:
  std::vector<T> Items;

  void Add(const T& t) {
    if (std::find(Items.begin(), Items.end(), t) == Items.end()) Items.push_back(t);
  }
  void Remove(const T& t) {
    if (auto it = std::find(Items.begin(), Items.end(), t); it != Items.end()) Items.erase(it);
  }
};

class SceneObjectRuntimeSet : public RuntimeSet<engine::Ref<engine::SceneObject>> {
 public:
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Kestrune::Utility
