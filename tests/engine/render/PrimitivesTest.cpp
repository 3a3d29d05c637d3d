#include "engine/render/Primitives.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::render {
namespace {

struct ShapeCase {
  const char* name;
  MeshData mesh;
  Vec3 size;  // expected bounds
};

// Front faces must wind outwards (the renderer culls the other side) and normals must point out
// of the shape; all the built-in shapes are centred, so "out" is away from the origin for the
// closed ones and +y / -z for the flat ones.
TEST(PrimitivesTest, FacesWindOutwardsAndBoundsMatch) {
  ShapeCase cases[] = {
      {"box", makeBox({2, 1, 3}), {2, 1, 3}},
      {"cylinder", makeCylinder(0.5f, 2, 24), {1, 2, 1}},
      {"bevelled cylinder", makeCylinder(0.5f, 0.3f, 32, 0.05f), {1, 0.3f, 1}},
      {"sphere", makeSphere(0.5f, 16, 8), {1, 1, 1}},
      {"plane", makePlane(4, 6, 3), {4, 0, 6}},
      {"quad", makeQuad(2, 1), {2, 1, 0}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData& m = c.mesh;
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    const Vec3 size = m.bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    for (const Vertex& v : m.vertices)
      EXPECT_NEAR(v.normal.length(), 1.f, 1e-4f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const Vec3 a = m.vertices[m.indices[i]].position;
      const Vec3 b = m.vertices[m.indices[i + 1]].position;
      const Vec3 d = m.vertices[m.indices[i + 2]].position;
      const Vec3 facing = cross(b - a, d - a);
      ASSERT_GT(facing.length(), 1e-9f) << "degenerate triangle " << i / 3;
      const Vec3 centroid = (a + b + d) / 3.f;
      const Vec3 out = c.size.y == 0 ? Vec3::up() : (c.size.z == 0 ? Vec3{0, 0, -1} : centroid);
      EXPECT_GT(dot(facing, out), 0.f) << "triangle " << i / 3 << " winds inwards";
      EXPECT_GT(dot(m.vertices[m.indices[i]].normal, out), -1e-4f);
    }
  }
}

TEST(PrimitivesTest, OutOfRangeBevelIsClampedInsideTheShape) {
  const Bounds b = makeCylinder(0.2f, 0.1f, 16, 5.f).bounds();
  EXPECT_NEAR(b.size().x, 0.4f, 1e-4f);
  EXPECT_NEAR(b.size().y, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace engine::render
