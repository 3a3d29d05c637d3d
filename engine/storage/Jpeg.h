// JPEG images through libjpeg-turbo: pixels in, bytes out, and back.
#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::storage {

enum class PixelFormat : std::uint8_t { Rgb, Rgba };

// Pixels in rows from top to bottom, tightly packed: 3 or 4 bytes a pixel.
struct Image {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Rgba;
  std::vector<std::uint8_t> pixels;
};

// libjpeg's own default, and what texture encoders use when asked for none.
inline constexpr int kDefaultJpegQuality = 75;
inline constexpr std::size_t kMaxJpegPixels = 16 << 20;

// JPEG keeps no alpha: encoding drops it, decoding to Rgba gives opaque pixels.
Result<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality = kDefaultJpegQuality);
Result<Image> decodeJpeg(std::span<const std::uint8_t> jpeg, PixelFormat format = PixelFormat::Rgba,
                         std::size_t maxPixels = kMaxJpegPixels);

}  // namespace engine::storage
