// JPEG encoding and decoding of RGB and RGBA pixels.
#include "engine/storage/Jpeg.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace engine::storage {
namespace {

// A smooth picture JPEG keeps well: red across, green down, blue constant.
Image gradient(int width, int height, PixelFormat format) {
  Image image{width, height, format, {}};
  const int channels = format == PixelFormat::Rgb ? 3 : 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
      image.pixels.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
      image.pixels.push_back(96);
      if (channels == 4) image.pixels.push_back(static_cast<std::uint8_t>(x));
    }
  }
  return image;
}

double meanColourError(const Image& a, const Image& b) {
  const int ca = a.format == PixelFormat::Rgb ? 3 : 4, cb = b.format == PixelFormat::Rgb ? 3 : 4;
  double total = 0;
  const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
  for (std::size_t p = 0; p < pixels; ++p) {
    for (int c = 0; c < 3; ++c)
      total += std::abs(a.pixels[p * ca + c] - b.pixels[p * cb + c]);
  }
  return total / (pixels * 3);
}

TEST(Jpeg, RoundTripsRgbAndRgba) {
  for (PixelFormat format : {PixelFormat::Rgb, PixelFormat::Rgba}) {
    const Image original = gradient(64, 48, format);
    auto bytes = encodeJpeg(original);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    ASSERT_GE(bytes->size(), 2u);
    EXPECT_EQ((*bytes)[0], 0xFF);  // SOI
    EXPECT_EQ((*bytes)[1], 0xD8);
    auto decoded = decodeJpeg(*bytes, format);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, 64);
    EXPECT_EQ(decoded->height, 48);
    EXPECT_EQ(decoded->pixels.size(), original.pixels.size());
    EXPECT_LT(meanColourError(original, *decoded), 3.0);
    if (format == PixelFormat::Rgba) {
      for (std::size_t i = 3; i < decoded->pixels.size(); i += 4) {
        ASSERT_EQ(decoded->pixels[i], 255) << "JPEG keeps no alpha: it reads back opaque";
      }
    }
  }
}

TEST(Jpeg, TheDefaultQualityIs75AndQualityMatters) {
  const Image image = gradient(128, 128, PixelFormat::Rgb);
  EXPECT_EQ(encodeJpeg(image).value(), encodeJpeg(image, 75).value());
  EXPECT_LT(encodeJpeg(image, 10)->size(), encodeJpeg(image, 75)->size());
  EXPECT_LT(encodeJpeg(image, 75)->size(), encodeJpeg(image, 100)->size());
}

TEST(Jpeg, BadInputFailsWithAMessage) {
  Image wrongSize = gradient(8, 8, PixelFormat::Rgb);
  wrongSize.pixels.pop_back();
  EXPECT_NE(encodeJpeg(wrongSize).error().find("needs 192 bytes of pixels, not 191"),
            std::string::npos);
  EXPECT_FALSE(encodeJpeg(Image{0, 8, PixelFormat::Rgb, {}}).ok());
  EXPECT_FALSE(encodeJpeg(gradient(8, 8, PixelFormat::Rgb), 0).ok());

  const std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5};
  EXPECT_FALSE(decodeJpeg(garbage).ok());
  EXPECT_FALSE(decodeJpeg({}).ok());
  const auto whole = encodeJpeg(gradient(64, 64, PixelFormat::Rgb)).value();
  // Cut inside the entropy-coded data: libjpeg would only warn and fill the rest with grey.
  const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + whole.size() * 9 / 10);
  auto truncated = decodeJpeg(cut);
  EXPECT_FALSE(truncated.ok());
  EXPECT_NE(truncated.error().find("cannot decode JPEG"), std::string::npos) << truncated.error();
  auto tooLarge = decodeJpeg(whole, PixelFormat::Rgba, 64 * 64 - 1);
  EXPECT_NE(tooLarge.error().find("larger than 4095 pixels"), std::string::npos);
}

}  // namespace
}  // namespace engine::storage
