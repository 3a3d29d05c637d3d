// Paints a world-space canvas into the renderer's current scene pass: the interface's rectangles,
// pictures and text in canvas units become quads and text in the plane of `canvasToWorld` (x
// right, y up, read from -z). Opacities and transforms nest as on the screen; clips are not
// applied and corners stay square. Textures and fonts are the renderer's.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/platform/Renderer.h"
#include "engine/render/InterfacePainter.h"
#include "engine/render/PaintNesting.h"

namespace engine::render {

class WorldCanvasPainter final : public InterfacePainter {
 public:
  explicit WorldCanvasPainter(Renderer& renderer) : renderer_(renderer) {}

  // Starts a canvas lying in this plane; the transform and opacity stacks start empty.
  void begin(const Mat4& canvasToWorld);

  TextureHandle createTexture(int width, int height, std::span<const uint8_t> rgba,
                              const TextureSettings& settings = {}) override;
  Result<TextureHandle> loadTexture(const std::string& path,
                                    const TextureSettings& settings = {}) override;
  void destroyTexture(TextureHandle texture) override;
  FontHandle defaultFont(bool bold = false) override;

  void drawRect(const Rect& rect, Color color, float cornerRadius = 0.f) override;
  void drawImage(TextureHandle texture, const Rect& rect, Color tint = {},
                 const Rect& uv = {0, 0, 1, 1}) override;
  void drawText(std::string_view text, const TextStyle& style, const Rect& box) override;
  Vec2 measureText(std::string_view text, const TextStyle& style) override;
  void pushClip(const Rect&) override {}
  void popClip() override {}
  void pushOpacity(float opacity) override { nesting_.pushOpacity(opacity); }
  void popOpacity() override { nesting_.popOpacity(); }
  void pushTransform(const Transform2D& transform) override { nesting_.pushTransform(transform); }
  void popTransform() override { nesting_.popTransform(); }

 private:
  // Canvas units under the current transform to the world.
  Mat4 toWorld() const;
  void quad(const Rect& rect, Color color, TextureHandle texture, const Rect& uv);

  Renderer& renderer_;
  Mat4 plane_;
  PaintNesting nesting_;
};

}  // namespace engine::render
