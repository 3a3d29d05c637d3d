// gapshot_picturegen <content dir>: the menus' generated pictures.
// - textures/patterns/MenuPattern.png: a seamless tile of puck rings in staggered rows over faint
//   diagonal bands, in greys around white, so the material that draws it gives it its colour;
// - ui/icons/Video.png: a film camera, white on clear, for the buttons that play a video;
// - ui/icons/Spinner.png: a ring of dots fading round the circle, white on clear, for waiting;
// - textures/lightmaps/MenuPuck.png: the menu pucks' baked light, over a puck cap's planar uv:
//   full light in the middle, the rim shaded where the bevel turns from the sky.
// Each pixel is sampled 4 x 4 times, so edges come out smooth.
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSamples = 4;  // per pixel and axis

// Coverage of a pixel by a shape given as "is this point inside".
float cover(int x, int y, const std::function<bool(float, float)>& inside) {
  int hits = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx)
      hits += inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples) ? 1 : 0;
  }
  return static_cast<float>(hits) / (kSamples * kSamples);
}

std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

engine::render::Image menuPattern() {
  constexpr int kSize = 256;       // the tile repeats seamlessly
  constexpr int kRingsPerRow = 4;  // rows alternate by half a step; an even count of rows
  constexpr float kRingRadius = 20;
  constexpr float kRingWidth = 5;
  constexpr float kCapRadius = 6;
  constexpr float kBandPeriod = 64;  // diagonal bands, a whole number of them across the tile
  constexpr float kBase = 0.86f, kBand = 0.05f, kInk = 0.16f;
  const float step = static_cast<float>(kSize) / kRingsPerRow;
  // Distance to the nearest ring centre, wrapped around the tile.
  const auto nearest = [&](float x, float y) {
    float best = kSize;
    for (int row = -1; row <= kRingsPerRow; ++row) {
      const float cy = (row + 0.5f) * step;
      const float shift = (row % 2 == 0) ? 0.f : step / 2;
      for (int col = -1; col <= kRingsPerRow; ++col)
        best = std::min(best, std::hypot(x - ((col + 0.5f) * step + shift), y - cy));
    }
    return best;
  };
  engine::render::Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float band = 0.5f + 0.5f * std::cos((x + y + 1) * 2 * kPi / kBandPeriod);
      const float ink = cover(x, y, [&](float px, float py) {
        const float d = nearest(px, py);
        return std::abs(d - kRingRadius) < kRingWidth / 2 || d < kCapRadius;
      });
      const std::uint8_t v = byte(kBase + kBand * band - kInk * ink);
      image.set(x, y, {v, v, v, 255});
    }
  }
  return image;
}

engine::render::Image whiteShape(int size, const std::function<float(int, int)>& alpha) {
  engine::render::Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x)
      image.set(x, y, {255, 255, 255, byte(alpha(x, y))});
  }
  return image;
}

engine::render::Image videoIcon() {
  constexpr int kSize = 64;
  return whiteShape(kSize, [](int x, int y) {
    return cover(x, y, [](float px, float py) {
      // Body: a rounded box on the left; lens: a triangle pointing out to the right.
      const float bx = std::max(std::abs(px - 26) - 16, 0.f),
                  by = std::max(std::abs(py - 32) - 11, 0.f);
      const bool body = std::hypot(bx, by) < 5;
      const bool lens = px > 44 && px < 60 && std::abs(py - 32) < 4 + (px - 44) * 0.75f;
      return body || lens;
    });
  });
}

engine::render::Image spinner() {
  constexpr int kSize = 64;
  constexpr int kDots = 8;
  constexpr float kRing = 22, kDot = 6;
  return whiteShape(kSize, [](int x, int y) {
    float alpha = 0;
    for (int i = 0; i < kDots; ++i) {
      const float a = 2 * kPi * i / kDots;
      const float cx = 32 + kRing * std::cos(a), cy = 32 - kRing * std::sin(a);
      const float c =
          cover(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) < kDot; });
      alpha = std::max(alpha, c * (0.25f + 0.75f * (kDots - i) / kDots));
    }
    return alpha;
  });
}

engine::render::Image puckLight() {
  constexpr int kSize = 64;
  constexpr float kInner = 0.3f, kRim = 0.5f;  // uv radii: shading starts, the cap's edge
  constexpr float kRimShade = 0.45f;
  engine::render::Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot((x + 0.5f) / kSize - 0.5f, (y + 0.5f) / kSize - 0.5f);
      const float t = std::clamp((d - kInner) / (kRim - kInner), 0.f, 1.f);
      const std::uint8_t v = byte(1 - kRimShade * t * t * (3 - 2 * t));
      image.set(x, y, {v, v, v, 255});
    }
  }
  return image;
}

bool save(const std::filesystem::path& path, const engine::render::Image& image) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (auto saved = engine::render::savePng(image, path.string()); !saved) {
    std::fprintf(stderr, "gapshot_picturegen: %s\n", saved.error().c_str());
    return false;
  }
  std::printf("%s\n", path.string().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gapshot_picturegen <content dir>\n");
    return 2;
  }
  const std::filesystem::path content = argv[1];
  const bool ok = save(content / "textures/patterns/MenuPattern.png", menuPattern()) &&
                  save(content / "ui/icons/Video.png", videoIcon()) &&
                  save(content / "ui/icons/Spinner.png", spinner()) &&
                  save(content / "textures/lightmaps/MenuPuck.png", puckLight());
  return ok ? 0 : 1;
}
