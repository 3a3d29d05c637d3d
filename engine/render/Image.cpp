/*
 * Holds RGBA8 pixels in one tightly packed array and moves them to and from image files through
 * stb. Pixel (x, y) starts at byte (y * width + x) * 4, with row 0 at the top.
 */
#include "engine/render/Image.h"

#include <cstring>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine::render {

Image::Image(int w, int h, Rgba8 fill) : width(w), height(h) {
  // Negative sizes count as zero here, so the array stays empty while width and height keep the
  // values given.
  pixels.resize(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = fill.r, pixels[i + 1] = fill.g, pixels[i + 2] = fill.b, pixels[i + 3] = fill.a;
  }
}

Rgba8 Image::at(int x, int y) const {
  // Reads outside the picture give transparent black, and set() ignores writes there.
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

Result<void> savePng(const Image& image, const std::string& path) {
  // pixels is public and may not match the size, so the length is checked before stb reads width *
  // height * 4 bytes.
  if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
    return Result<void>::failure("cannot save an empty image to " + path);
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                      image.width * 4)) {
    return Result<void>::failure("cannot write " + path);
  }
  return {};
}

Result<Image> loadImage(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file holds; channels receives the file's own count
  // and is not used.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    return Result<Image>::failure(path + ": " +
                                  (stbi_failure_reason() ? stbi_failure_reason() : "unreadable"));
  }
  Image image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h * 4);
  std::memcpy(image.pixels.data(), data, image.pixels.size());
  // The buffer belongs to stb, so it is released once the pixels are copied.
  stbi_image_free(data);
  return image;
}

}  // namespace engine::render
