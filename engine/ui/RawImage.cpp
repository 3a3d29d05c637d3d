/*
 * Draws a texture, or a flat rectangle in its place, over the element's rectangle, tinted by the
 * graphic's draw colour.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void RawImage::draw(render::InterfacePainter& painter, UiSystem& ui) {
  const render::Rect& rect = rectTransform()->rect();
  if (const Texture* t = texture.get()) {
    // An empty handle falls through to the plain rectangle below, just as a missing texture does.
    if (render::TextureHandle picture = ui.textureOf(*t)) {
      painter.drawImage(picture, rect, drawColor(), uvRect);
      return;
    }
  }
  painter.drawRect(rect, drawColor());
}

void RawImage::reflect(TypeRegistry& r) {
  // Describes the rectangle type that the uvRect field below uses.
  r.type<render::Rect>("engine.render.Rect")
      .field<&render::Rect::x>("x")
      .field<&render::Rect::y>("y")
      .field<&render::Rect::width>("width")
      .field<&render::Rect::height>("height");
  r.type<RawImage, Graphic>("engine.ui.RawImage")
      .field<&RawImage::texture>("texture")
      .field<&RawImage::uvRect>("uvRect");
}

}  // namespace engine::ui
