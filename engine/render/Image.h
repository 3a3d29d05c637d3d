// RGBA8 pixels in memory, and reading and writing them as image files.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(Rgba8, Rgba8) = default;
};

// Rows run from the top of the picture down, as image files store them.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h, Rgba8 fill = {});

  bool empty() const { return width <= 0 || height <= 0; }
  Rgba8 at(int x, int y) const;
  void set(int x, int y, Rgba8 c);
};

// PNG writing; a failure saying why when the file cannot be written.
Result<void> savePng(const Image& image, const std::string& path);
// PNG, JPEG, BMP or TGA, converted to RGBA; a failure saying why when the file is missing or
// unreadable.
Result<Image> loadImage(const std::string& path);

}  // namespace engine::render
