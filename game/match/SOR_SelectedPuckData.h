#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/ScriptableBases.h"

// The puck one side holds: the player's selection (written by UserPuckController) or the AI's.
class SOR_SelectedPuckData : public ReadOnlySO {
 public:
  engine::Ref<engine::Transform> selectedPuck;
  engine::Ref<engine::Rigidbody> selectedPuckrRb;

  void Clear();
  // Nothing is held at the start or the end of a run.
  void onEnable() override { Clear(); }
  void onDisable() override { Clear(); }

  static void reflect(engine::TypeRegistry& r);
};
