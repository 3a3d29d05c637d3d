#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Sweeps the widths of the two wall pieces beside the gap back and forth every frame: the left
// starts narrow and widens while the right starts wide and narrows, then they swap directions.
class MoveWalls : public engine::Component {
 public:
  engine::Ref<engine::Transform> wallLeft;
  engine::Ref<engine::Transform> wallRight;
  float maxScaleLeft = 2;
  float minScaleLeft = 0.5f;
  float maxScaleRight = 2;
  float minScaleRight = 1.5f;
  float scaleLeft = 0;   // not used
  float scaleRight = 0;  // not used
  float tLeft = 0;
  float tRight = 0;
  float speed = 0;     // sweeps per second
  float distance = 0;  // added to both widths

  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};
