// A picture: RGBA pixels, top row first. Uploaded by the renderer when drawn.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture : public Object {
 public:
  Texture() = default;
  Texture(int width, int height)
      : width_(width), height_(height), pixels_(std::size_t(width) * height * 4, 255) {}

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces the picture; `rgba` holds width * height * 4 bytes.
  void setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
  }
  // Bumped on every change, so the renderer knows when to upload again.
  std::uint32_t version() const { return version_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint32_t version_ = 0;
};

}  // namespace engine
