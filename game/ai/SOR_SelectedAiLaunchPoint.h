#pragma once

#include "engine/core/Transform.h"
#include "game/core/ScriptableBases.h"

// The launch point the AI chose for its current shot; the AI's band reads it.
class SOR_SelectedAiLaunchPoint : public ReadOnlySO {
 public:
  engine::Ref<engine::Transform> transform;

  static void reflect(engine::TypeRegistry& r);
};
