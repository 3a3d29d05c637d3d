#pragma once

#include "engine/core/Transform.h"
#include "game/core/ScriptableBases.h"

#include <vector>

// The pucks inside one area, in order of entry (a puck that entered twice without leaving is
// listed twice).
class SOR_PuckPosTracker : public ReadOnlySO {
 public:
  std::vector<engine::Ref<engine::Transform>> pucks;

  void Add(engine::Transform* puck) { pucks.emplace_back(puck); }
  bool Contains(const engine::Transform* puck) const;
  // Removes the first occurrence; nothing when it is not listed.
  void Remove(engine::Transform* puck);

  static void reflect(engine::TypeRegistry& r);
};
