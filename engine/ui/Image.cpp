/*
 * Draws an image as a picture or, failing that, as a filled rectangle, after blending in its
 * material.
 */
#include "engine/ui/Image.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Image::draw(render::InterfacePainter& painter, UiSystem& ui) {
  const render::Rect& rect = rectTransform()->rect();
  Color color = drawColor();
  // The image's own texture wins; the material's mainTexture steps in only when that is empty.
  const std::string* picturePath = &texture;
  if (const Material* m = material.get()) {
    color = {color.r * m->baseColor.r, color.g * m->baseColor.g, color.b * m->baseColor.b,
             color.a * m->baseColor.a};
    if (texture.empty()) picturePath = &m->mainTexture;
  }
  if (!picturePath->empty()) {
    // A handle that tests false falls through to the plain rectangle, which alone uses
    // cornerRadius.
    if (render::TextureHandle picture = ui.textureAt(*picturePath)) {
      painter.drawImage(picture, rect, color);
      return;
    }
  }
  painter.drawRect(rect, color, cornerRadius);
}

void Image::reflect(TypeRegistry& r) {
  r.type<Image, Graphic>("engine.ui.Image")
      .field<&Image::texture>("texture")
      .field<&Image::cornerRadius>("cornerRadius")
      .field<&Image::material>("material");
}

}  // namespace engine::ui
