/*
 * Packs glyph bitmaps into one square page, row by row on shelves, and tracks which rows changed.
 * A caller gets a slot from allocate() and passes its position to write(), which does no bounds
 * check of its own.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine::render {

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {}

GlyphAtlas::Slot GlyphAtlas::allocate(int w, int h) {
  const int pw = w + 1, ph = h + 1;
  if (pw > kSize || ph > kSize) return {};
  // Best fit among shelves tall enough but not wastefully so.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    // For ph = 41 this accepts shelf heights 41 to 56, so small glyphs do not use up tall shelves.
    if (s.height >= ph && s.height <= ph + ph / 3 + 2 && s.used + pw <= kSize) {
      if (!best || s.height < best->height) best = &s;
    }
  }
  if (!best) {
    if (nextShelfY_ + ph > kSize) return {};
    shelves_.push_back({nextShelfY_, ph, 0});
    nextShelfY_ += ph;
    best = &shelves_.back();
  }
  Slot slot{best->used, best->y, true};
  best->used += pw;
  return slot;
}

void GlyphAtlas::write(int x, int y, int w, int h, const uint8_t* src, int stride) {
  for (int row = 0; row < h; ++row) {
    std::memcpy(&pixels_[static_cast<size_t>(y + row) * kSize + x], src + row * stride,
                static_cast<size_t>(w));
  }
  dirtyBegin_ = std::min(dirtyBegin_, y);
  dirtyEnd_ = std::max(dirtyEnd_, y + h);
}

void GlyphAtlas::markClean() {
  // An inverted range means nothing is dirty, and lets the first write set both ends through min
  // and max.
  dirtyBegin_ = kSize;
  dirtyEnd_ = 0;
}

}  // namespace engine::render
