// Geometry on the CPU side, before it goes to the renderer.
#pragma once

#include "engine/math/Vec.h"

#include <cstdint>
#include <vector>

namespace engine::render {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct Bounds {
  Vec3 min, max;
  constexpr Vec3 center() const { return (min + max) * 0.5f; }
  constexpr Vec3 size() const { return max - min; }
};

// Triangles as index triples. Front faces wind so that cross(b - a, c - a) points out of the
// surface; the renderer culls the other side unless a material is double-sided.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  Bounds bounds() const;
  // Appends a triangle, swapping two corners if needed so that it faces along `outward`.
  void addTriangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
};

}  // namespace engine::render
