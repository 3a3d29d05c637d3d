// A filled rectangle, optionally with rounded corners, or a picture from the content folder
// (`texture` is a path under content/, such as "textures/coin.png"). A picture that cannot be
// read is logged once and drawn as the plain colour.
#pragma once

#include "engine/graphics/Material.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui {

class Image : public Graphic {
 public:
  std::string texture;     // path under the content folder; empty: a plain rectangle
  float cornerRadius = 0;  // canvas units; pictures are drawn square-cornered
  // Dresses the image: its "_BaseColor" tints it and its "_MainTex" is the picture where the
  // image names none (a theme's backdrop).
  Ref<Material> material;

  void draw(render::InterfacePainter& painter, UiSystem& ui) override;
  static void reflect(TypeRegistry& r);
};

}  // namespace engine::ui
