/*
 * Casts the same set of rays from each texel of a box's top face and darkens the texel by the
 * share of rays that are blocked. BakeTopFace() builds the rays once, and Hits() tests a ray
 * against one occluder in that occluder's own space. Ray directions are in world axes with y up,
 * so the receiver's matrix places the texels but does not turn the rays.
 */
#include "tools/lightbake/LightBaker.h"

#include <algorithm>
#include <cmath>

namespace lightbake {

namespace {

// Cosine-weighted directions over the upper hemisphere, spread by the golden angle.
std::vector<engine::Vec3> hemisphere(int count) {
  std::vector<engine::Vec3> dirs;
  constexpr float kGolden = 2.39996323f;
  for (int i = 0; i < count; ++i) {
    // Equal steps in r squared spread the points evenly over the unit disc, and lifting them onto
    // the hemisphere gives the cosine weighting. With count = 4 the first r is sqrt(0.125), about
    // 0.35.
    const float r = std::sqrt((i + 0.5f) / count);
    const float a = kGolden * i;
    dirs.push_back({r * std::cos(a), std::sqrt(std::max(0.f, 1 - r * r)), r * std::sin(a)});
  }
  return dirs;
}

std::uint8_t channel(float v) {
  // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128.
  return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

}  // namespace

bool Hits(const Occluder& o, engine::Vec3 origin, engine::Vec3 direction, float reach) {
  const engine::Vec3 p = o.toLocal.transformPoint(origin);
  // The direction is not normalised here, so distances along it still count in world units when
  // the box is scaled.
  const engine::Vec3 d = o.toLocal.transformVector(direction);
  float near = 0, far = 1;  // along direction * reach
  const float ps[3] = {p.x, p.y, p.z}, ds[3] = {d.x * reach, d.y * reach, d.z * reach};
  const float hs[3] = {o.halfExtent.x, o.halfExtent.y, o.halfExtent.z};
  for (int axis = 0; axis < 3; ++axis) {
    // The ray runs parallel to this pair of faces: dividing would blow up, and it can only hit if
    // it starts between them.
    if (std::abs(ds[axis]) < 1e-9f) {
      if (ps[axis] < -hs[axis] || ps[axis] > hs[axis]) return false;
      continue;
    }
    // Where the ray crosses the two faces: from -1 with a step of 2 and half extent 0.5, t0 = 0.25
    // and t1 = 0.75. An empty overlap of the three axes' spans is a miss.
    float t0 = (-hs[axis] - ps[axis]) / ds[axis], t1 = (hs[axis] - ps[axis]) / ds[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return false;
  }
  return true;
}

engine::render::Image BakeTopFace(const engine::Mat4& receiver,
                                  const std::vector<Occluder>& occluders,
                                  const BakeSettings& settings) {
  engine::render::Image image(settings.width, settings.height);
  const std::vector<engine::Vec3> dirs = hemisphere(settings.rays);
  for (int y = 0; y < settings.height; ++y) {
    // Image rows run from the top; v = 0 is the texture's bottom row.
    const float v = 1 - (y + 0.5f) / settings.height;
    for (int x = 0; x < settings.width; ++x) {
      const float u = (x + 0.5f) / settings.width;
      // The small lift matters when the receiver is also among the occluders: a ray starting
      // exactly on its top face would count as a hit, since Hits() accepts near == far.
      const engine::Vec3 origin =
          receiver.transformPoint({u - 0.5f, 0.5f, v - 0.5f}) + engine::Vec3{0, 0.002f, 0};
      int hidden = 0;
      for (const engine::Vec3& d : dirs) {
        for (const Occluder& o : occluders) {
          if (Hits(o, origin, d, settings.reach)) {
            ++hidden;
            // One blocker is enough; counting more would darken the texel twice for one ray.
            break;
          }
        }
      }
      // With strength 0.85 and 16 of 64 rays hidden, light is 1 - 0.85 * 0.25, about 0.79.
      const float light = 1 - settings.strength * static_cast<float>(hidden) / dirs.size();
      image.set(x, y,
                {channel(light * settings.tint.r), channel(light * settings.tint.g),
                 channel(light * settings.tint.b), 255});
    }
  }
  return image;
}

}  // namespace lightbake
