// Breaking text into lines and placing glyph quads. Internal to engine/render.
#pragma once

#include "engine/math/Vec.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::render {

// (u0, v0) belongs to the corner (x0, y0) at the bottom-left, (u1, v1) to (x1, y1).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// Appends the code points of UTF-8 text; malformed bytes become U+FFFD.
void decodeUtf8(std::string_view text, std::vector<uint32_t>& out);

// Lays out text at style.size with the style's line spacing, wrap width and horizontal
// alignment. Returns the block's width and height (an empty text is one empty line high) and,
// when quads is given, appends a quad per visible glyph with the block's top-left corner at the
// origin and y up.
Vec2 layoutText(Font& font, GlyphAtlas& atlas, std::string_view text, const TextStyle& style,
                std::vector<GlyphQuad>* quads);

}  // namespace engine::render
