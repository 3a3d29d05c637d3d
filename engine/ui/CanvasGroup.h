// Shared opacity and pointer behaviour of an element and everything under it. Nested groups
// multiply their alpha; one group that is not interactable or does not block makes its whole
// subtree so.
//   interactable false: controls under it ignore the pointer (presses still stop there);
//   blocksPointer false: its graphics are no pointer targets, the pointer passes through to
//   whatever lies beneath (another element, another canvas or the board).
// `alpha` is the float field "alpha" that animation clips' opacity tracks drive.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksPointer = true;

  static void reflect(TypeRegistry& r);
};

}  // namespace engine::ui
