// Built-in shapes, centred on the origin.
#pragma once

#include "engine/render/MeshData.h"

namespace engine::render {

enum class Primitive : uint8_t { Box, Cylinder, Plane, Quad, Sphere };

// Box with the given edge lengths; uv 0..1 on every face.
MeshData makeBox(Vec3 size = Vec3::one());
// Upright cylinder around y. A bevel > 0 rounds the rim edges with that radius, which catches
// the light the way a machined puck does.
MeshData makeCylinder(float radius = 0.5f, float height = 2.f, int segments = 48,
                      float bevel = 0.f);
// Flat plane in xz facing +y, uv 0..1 across it.
MeshData makePlane(float width = 10.f, float depth = 10.f, int subdivisions = 1);
// Square in xy facing -z (towards a camera that looks along +z).
MeshData makeQuad(float width = 1.f, float height = 1.f);
MeshData makeSphere(float radius = 0.5f, int segments = 32, int rings = 16);

// The shape of `Primitive` with the default arguments above.
MeshData makePrimitive(Primitive primitive);

}  // namespace engine::render
