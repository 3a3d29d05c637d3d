/*
 * Draws interface rectangles, pictures and text on a plane in the world by turning them into the
 * renderer's 3D quad and text calls. begin() sets the plane and has to run before a canvas is
 * drawn. From then on each draw gets its matrix from toWorld(), which puts the innermost nested
 * transform under the plane, and multiplies its alpha by the nested opacity. Texture, font and
 * measuring calls go straight to the renderer and ignore both.
 */
#include "engine/platform/WorldCanvasPainter.h"

namespace engine::render {

void WorldCanvasPainter::begin(const Mat4& canvasToWorld) {
  plane_ = canvasToWorld;
  // Pushes left unpopped by an earlier canvas would otherwise bend or fade this one.
  nesting_.clear();
}

TextureHandle WorldCanvasPainter::createTexture(int width, int height,
                                                std::span<const uint8_t> rgba,
                                                const TextureSettings& settings) {
  return renderer_.createTexture(width, height, rgba, settings);
}

Result<TextureHandle> WorldCanvasPainter::loadTexture(const std::string& path,
                                                      const TextureSettings& settings) {
  return renderer_.loadTexture(path, settings);
}

void WorldCanvasPainter::destroyTexture(TextureHandle texture) {
  renderer_.destroyTexture(texture);
}

FontHandle WorldCanvasPainter::defaultFont(bool bold) {
  return renderer_.defaultFont(bold);
}

Mat4 WorldCanvasPainter::toWorld() const {
  const Transform2D* current = nesting_.transform();
  if (!current) return plane_;
  const Transform2D& t = *current;
  Mat4 m;
  m.at(0, 0) = t.a, m.at(1, 0) = t.b;
  m.at(0, 1) = t.c, m.at(1, 1) = t.d;
  m.at(0, 3) = t.tx, m.at(1, 3) = t.ty;
  // The nested transform acts first, in canvas units: with a = 2 and tx = 10, canvas x = 5 becomes
  // 20 before the plane places it.
  return plane_ * m;
}

void WorldCanvasPainter::quad(const Rect& rect, Color color, TextureHandle texture,
                              const Rect& uv) {
  if (rect.width <= 0 || rect.height <= 0) return;
  color.a *= nesting_.opacity();
  const Mat4 m = toWorld();
  const Vec3 corners[4] = {
      m.transformPoint({rect.x, rect.y, 0}), m.transformPoint({rect.right(), rect.y, 0}),
      m.transformPoint({rect.right(), rect.top(), 0}), m.transformPoint({rect.x, rect.top(), 0})};
  // Same order as the corners: bottom-left, bottom-right, top-right, top-left. Changing one list
  // alone would twist the picture.
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.right(), uv.y}, {uv.right(), uv.top()}, {uv.x, uv.top()}};
  renderer_.drawQuad3D(corners, uvs, color, texture);
}

void WorldCanvasPainter::drawRect(const Rect& rect, Color color, float) {
  quad(rect, color, {}, {0, 0, 1, 1});
}

void WorldCanvasPainter::drawImage(TextureHandle texture, const Rect& rect, Color tint,
                                   const Rect& uv) {
  // An empty handle must stop here, because quad() takes one to mean a plain coloured rectangle.
  if (texture) quad(rect, tint, texture, uv);
}

void WorldCanvasPainter::drawText(std::string_view text, const TextStyle& style, const Rect& box) {
  // drawText3D anchors the block at a point by the same alignment: the matching point of the box.
  float x = box.x, y = box.top();
  // Left and Top keep the starting values. A box with x = 10 and width = 200 gives 110 for Center
  // and 210 for Right.
  if (style.hAlign == HAlign::Center) x = box.x + box.width * 0.5f;
  if (style.hAlign == HAlign::Right) x = box.right();
  if (style.vAlign == VAlign::Middle) y = box.y + box.height * 0.5f;
  if (style.vAlign == VAlign::Bottom) y = box.y;
  TextStyle faded = style;
  faded.color.a *= nesting_.opacity();
  renderer_.drawText3D(text, faded, toWorld() * Mat4::translation({x, y, 0}));
}

Vec2 WorldCanvasPainter::measureText(std::string_view text, const TextStyle& style) {
  return renderer_.measureText(text, style);
}

}  // namespace engine::render
