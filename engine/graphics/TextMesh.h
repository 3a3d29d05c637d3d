// Text standing in the scene: score figures on the board, praise words popping up over it.
// It lies in its object's xy plane reading along +x, seen from -z, anchored at the object's
// position by its alignment; faceCamera turns it towards the camera instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"

#include <string>

namespace engine {

class TextMesh : public Component {
 public:
  std::string text;
  float size = 1;  // em size in world units (before the object's scale)
  Color color{1, 1, 1, 1};
  render::HAlign hAlign = render::HAlign::Center;
  render::VAlign vAlign = render::VAlign::Middle;
  bool bold = false;
  bool faceCamera = false;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;  // fraction of the em size, up to about 0.12

  void SetText(std::string value) { text = std::move(value); }

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
