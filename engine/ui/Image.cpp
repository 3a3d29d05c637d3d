#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Image::draw(render::Renderer& renderer, UiSystem& ui) {
  const render::Rect& rect = rectTransform()->rect();
  if (!texture.empty()) {
    if (render::TextureHandle picture = ui.textureAt(texture)) {
      renderer.drawImage(picture, rect, drawColor());
      return;
    }
  }
  renderer.drawRect(rect, drawColor(), cornerRadius);
}

void Image::reflect(TypeRegistry& r) {
  r.type<Image, Graphic>("engine.ui.Image")
      .field<&Image::texture>("texture")
      .field<&Image::cornerRadius>("cornerRadius");
}

}  // namespace engine::ui
