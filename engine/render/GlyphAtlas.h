// One single-channel texture page that holds the signed-distance glyphs of every font, packed in
// shelves. The CPU copy is authoritative; the renderer uploads the rows that changed. Internal to
// engine/render.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

class GlyphAtlas {
 public:
  static constexpr int kSize = 2048;

  GlyphAtlas();

  struct Slot {
    int x = 0, y = 0;
    bool ok = false;
  };
  // Room for a w x h bitmap (with a pixel of spacing), or !ok when the page is full.
  Slot allocate(int w, int h);
  void write(int x, int y, int w, int h, const uint8_t* pixels, int stride);

  const uint8_t* pixels() const { return pixels_.data(); }
  // Rows [dirtyBegin, dirtyEnd) changed since the last markClean.
  bool dirty() const { return dirtyBegin_ < dirtyEnd_; }
  int dirtyBegin() const { return dirtyBegin_; }
  int dirtyEnd() const { return dirtyEnd_; }
  void markClean();

 private:
  struct Shelf {
    int y, height, used;
  };
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  int dirtyBegin_ = kSize, dirtyEnd_ = 0;
};

}  // namespace engine::render
