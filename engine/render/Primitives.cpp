/*
 * Builds the stock shapes as vertex and index lists. Cylinder and sphere describe a profile as
 * (radius, height) points, partly through addArc(), and lathe() sweeps it around the y axis; box,
 * plane and quad place their vertices directly. All of them leave the winding to
 * MeshData::addTriangle(), so the corner order in this code need not be the final one, but the
 * outward vector passed along must be right.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// One point of a profile curve in the (radius, height) plane, with its normal in that plane.
struct ProfilePoint {
  float r, y;
  float nr, ny;
  float v;  // texture v along the profile
};

// Sweeps smooth profile strips around the y axis. Each strip shades smoothly; separate strips
// meet at hard edges. Caps (planar) take their uv from x and z instead of the sweep.
void lathe(MeshData& mesh, const std::vector<ProfilePoint>& strip, int segments, bool planarUv,
           float uvRadius) {
  // The mesh may already hold earlier strips, so the new indices start after their vertices.
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  const int columns = segments + 1;  // the seam column is doubled so u can run 0..1
  for (const ProfilePoint& p : strip) {
    for (int i = 0; i < columns; ++i) {
      const float u = static_cast<float>(i) / segments;
      const float a = u * 2.f * kPi;
      const float c = std::cos(a), s = std::sin(a);
      Vertex v;
      v.position = {p.r * c, p.y, p.r * s};
      v.normal = Vec3{p.nr * c, p.ny, p.nr * s}.normalized();
      // Planar uv maps -uvRadius..uvRadius to 0..1: with a radius of 0.5, x = 0 gives 0.5 and x =
      // 0.5 gives 1.
      v.uv = planarUv
                 ? Vec2{v.position.x / (2 * uvRadius) + 0.5f, v.position.z / (2 * uvRadius) + 0.5f}
                 : Vec2{u, p.v};
      mesh.vertices.push_back(v);
    }
  }
  for (size_t row = 0; row + 1 < strip.size(); ++row) {
    // At radius 0 a whole row falls on one point, so one triangle of each cell has no area and is
    // skipped, leaving a fan.
    const bool topPole = strip[row].r <= 0.f, bottomPole = strip[row + 1].r <= 0.f;
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = base + static_cast<uint32_t>(row * columns + i);
      const uint32_t b = a + 1, c = a + columns, d = c + 1;
      // The summed corner normals give addTriangle() its outward side, so profile normals must
      // point out of the solid.
      const Vec3 out = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal +
                       mesh.vertices[d].normal;
      if (!topPole) mesh.addTriangle(a, b, d, out);
      if (!bottomPole) mesh.addTriangle(a, d, c, out);
    }
  }
}

void addArc(std::vector<ProfilePoint>& strip, float cr, float cy, float radius, float from,
            float to, int steps, float v0, float v1) {
  // Angle 0 points away from the axis and pi/2 points up. Both ends are included, so steps = 3
  // adds four points, and the unit direction doubles as the normal.
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float a = from + (to - from) * t;
    const float c = std::cos(a), s = std::sin(a);
    strip.push_back({cr + radius * c, cy + radius * s, c, s, v0 + (v1 - v0) * t});
  }
}

}  // namespace

MeshData makeBox(Vec3 size) {
  MeshData mesh;
  const Vec3 h = size * 0.5f;
  struct Face {
    Vec3 n, up;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 1, 0}},   {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                        {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};
  for (const Face& f : faces) {
    // Right as seen from outside the face, so textures are not mirrored.
    const Vec3 right = cross(f.up, -f.n);
    // Each face has its own four vertices, because neighbours need different normals at a shared
    // corner.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      const Vec3 p = f.n + right * c[0] + f.up * c[1];
      // Every component of p is -1 or 1, so scaling by the half size lands on a corner of the box.
      mesh.vertices.push_back({scale(p, h), f.n, {c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f}});
    }
    mesh.addTriangle(base, base + 1, base + 2, f.n);
    mesh.addTriangle(base, base + 2, base + 3, f.n);
  }
  return mesh;
}

MeshData makeCylinder(float radius, float height, int segments, float bevel) {
  MeshData mesh;
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  // Stopping at 95% of the smaller of radius and half height keeps a flat cap and a piece of
  // straight wall. The default size allows at most 0.475, leaving an inner radius of 0.025.
  bevel = std::clamp(bevel, 0.f, std::min(radius, h) * 0.95f);
  const float inner = radius - bevel;

  lathe(mesh, {{0, h, 0, 1, 0}, {inner, h, 0, 1, 0}}, segments, true, radius);
  lathe(mesh, {{inner, -h, 0, -1, 0}, {0, -h, 0, -1, 0}}, segments, true, radius);

  std::vector<ProfilePoint> side;
  if (bevel > 0.f) {
    const int steps = 3;
    addArc(side, inner, h - bevel, bevel, kPi * 0.5f, 0.f, steps, 0.f, 0.1f);
    // No points are added for the straight wall: lathe() joins the end of the upper arc to the
    // start of this one, both at full radius with outward normals. That row covers v from 0.1 to
    // 0.9.
    addArc(side, inner, -h + bevel, bevel, 0.f, -kPi * 0.5f, steps, 0.9f, 1.f);
  } else {
    side = {{radius, h, 1, 0, 0}, {radius, -h, 1, 0, 1}};
  }
  lathe(mesh, side, segments, false, radius);
  return mesh;
}

MeshData makePlane(float width, float depth, int subdivisions) {
  MeshData mesh;
  const int n = std::max(subdivisions, 1);
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      mesh.vertices.push_back({{(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}});
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // A row holds n + 1 vertices. With n = 2, the cell at j = 1, i = 0 uses 3, 4, 6 and 7.
      const uint32_t a = static_cast<uint32_t>(j * (n + 1) + i);
      const uint32_t b = a + 1, c = a + n + 1, d = c + 1;
      mesh.addTriangle(a, b, d, Vec3::up());
      mesh.addTriangle(a, d, c, Vec3::up());
    }
  }
  return mesh;
}

MeshData makeQuad(float width, float height) {
  MeshData mesh;
  const Vec3 n{0, 0, -1};
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (const auto& c : corners) {
    mesh.vertices.push_back({{c[0] * width, c[1] * height, 0}, n, {c[0] + 0.5f, c[1] + 0.5f}});
  }
  // These corners run the wrong way for a -z face: the cross product points to +z, so
  // addTriangle() stores 0, 2, 1.
  mesh.addTriangle(0, 1, 2, n);
  mesh.addTriangle(0, 2, 3, n);
  return mesh;
}

MeshData makeSphere(float radius, int segments, int rings) {
  MeshData mesh;
  std::vector<ProfilePoint> arc;
  // A unit arc from top to bottom, scaled afterwards so the normals keep length 1. At least two
  // rings are needed, since one would leave only the two poles and no triangles.
  addArc(arc, 0, 0, 1, kPi * 0.5f, -kPi * 0.5f, std::max(rings, 2), 1.f, 0.f);
  for (ProfilePoint& p : arc) {
    p.r = std::max(p.r * radius, 0.f);
    p.y *= radius;
  }
  arc.front().r = arc.back().r = 0.f;  // exact poles, so their triangles are skipped cleanly
  lathe(mesh, arc, std::max(segments, 3), false, radius);
  return mesh;
}

MeshData makePrimitive(Primitive primitive) {
  switch (primitive) {
    case Primitive::Box:
      return makeBox();
    case Primitive::Cylinder:
      return makeCylinder();
    case Primitive::Plane:
      return makePlane();
    case Primitive::Quad:
      return makeQuad();
    case Primitive::Sphere:
      return makeSphere();
  }
  // Reached only by a value outside the enum, which gives an empty mesh.
  return {};
}

}  // namespace engine::render
