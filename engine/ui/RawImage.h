// A picture held by a Texture object (made at run time, such as a loaded photo), drawn through
// `uvRect` (0..1 of the texture, origin bottom-left). Without a texture it draws the plain colour.
#pragma once

#include "engine/core/Texture.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
 public:
  Ref<Texture> texture;
  render::Rect uvRect{0, 0, 1, 1};

  void draw(render::InterfacePainter& painter, UiSystem& ui) override;
  static void reflect(TypeRegistry& r);
};

}  // namespace engine::ui
