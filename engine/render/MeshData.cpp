/*
 * Computes the extents of a mesh and appends triangles with the right winding. The vertices must
 * be in place before addTriangle() is called, because it reads their positions.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

namespace engine::render {

Bounds MeshData::bounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y),
             std::min(b.min.z, v.position.z)};
    b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y),
             std::max(b.max.z, v.position.z)};
  }
  return b;
}

void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  const Vec3 pa = vertices[a].position;
  const Vec3 n = cross(vertices[b].position - pa, vertices[c].position - pa);
  if (dot(n, outward) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

}  // namespace engine::render
