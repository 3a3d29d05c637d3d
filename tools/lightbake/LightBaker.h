// Ambient occlusion on the top faces of an arena's board parts: how much of the sky each point
// sees past the rails, walls and other static meshes, times the sky's colour.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/render/Image.h"

#include <vector>

namespace lightbake {

// A static mesh that shades: the unit box (or cylinder, taken as its box) under `world`.
struct Occluder {
  engine::Mat4 world;
  engine::Mat4 toLocal;
  engine::Vec3 halfExtent;  // of the unit mesh: 0.5 for a box, (0.5, 1, 0.5) for a cylinder
};

struct BakeSettings {
  int width = 96, height = 80;
  int rays = 64;
  float reach = 1.2f;      // world units a ray looks for an occluder
  float strength = 0.85f;  // 1: a fully hidden point is black
  engine::Color tint{1, 1, 1, 1};
};

// The top face of `receiver` (a unit box under that matrix), u along its x and v along its z.
engine::render::Image BakeTopFace(const engine::Mat4& receiver,
                                  const std::vector<Occluder>& occluders,
                                  const BakeSettings& settings);

// Whether the ray from `origin` along `direction` meets `o` within `reach`.
bool Hits(const Occluder& o, engine::Vec3 origin, engine::Vec3 direction, float reach);

}  // namespace lightbake
