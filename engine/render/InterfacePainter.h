// What the interface draws with: rectangles, pictures and text in window pixels (origin
// bottom-left), in order, under nested clips, opacities and transforms, and the textures its
// pictures live in. The platform's Renderer is one; headless runs have none and never draw.
#pragma once

#include "engine/core/Result.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::render {

class InterfacePainter {
 public:
  virtual ~InterfacePainter() = default;

  // --- Textures: handles belong to the painter that made them ---
  // Pixels are RGBA8, rows from the top down (as Image stores them).
  virtual TextureHandle createTexture(int width, int height, std::span<const uint8_t> rgba,
                                      const TextureSettings& settings = {}) = 0;
  // Image file; a failure saying why when it cannot be read.
  virtual Result<TextureHandle> loadTexture(const std::string& path,
                                            const TextureSettings& settings = {}) = 0;
  virtual void destroyTexture(TextureHandle texture) = 0;
  // The regular or bold default font; text in an empty font draws nothing and measures zero.
  virtual FontHandle defaultFont(bool bold = false) = 0;

  // --- Drawing, in order ---
  virtual void drawRect(const Rect& rect, Color color, float cornerRadius = 0.f) = 0;
  // uv selects part of the texture, (0, 0) at its bottom-left.
  virtual void drawImage(TextureHandle texture, const Rect& rect, Color tint = {},
                         const Rect& uv = {0, 0, 1, 1}) = 0;
  // Lays the text out inside `box` by the style's alignment (wrapWidth 0 wraps at nothing).
  virtual void drawText(std::string_view text, const TextStyle& style, const Rect& box) = 0;
  // Width and height of the laid-out block, in the units of style.size.
  virtual Vec2 measureText(std::string_view text, const TextStyle& style) = 0;
  // Clip rectangles intersect with the enclosing ones; they are screen-aligned (the bounds of the
  // rectangle under the current transform).
  virtual void pushClip(const Rect& rect) = 0;
  virtual void popClip() = 0;
  // Multiplies the alpha of everything drawn until the matching pop.
  virtual void pushOpacity(float opacity) = 0;
  virtual void popOpacity() = 0;
  // Composes with the enclosing transform.
  virtual void pushTransform(const Transform2D& transform) = 0;
  virtual void popTransform() = 0;
};

}  // namespace engine::render
