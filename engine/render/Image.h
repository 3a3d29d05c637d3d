// RGBA8 pixels in memory, and reading and writing them as image files.
#pragma once

#include <cstdint>
#include <optional>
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

// PNG writing; false with a message in `error` when the file cannot be written.
bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);
// PNG, JPEG, BMP or TGA, converted to RGBA; nothing (and a message) when the file is missing
// or unreadable.
std::optional<Image> loadImage(const std::string& path, std::string* error = nullptr);

}  // namespace engine::render
