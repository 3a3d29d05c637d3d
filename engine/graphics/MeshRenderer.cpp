/*
 * Works out where a mesh is drawn, how much space it takes and which material it uses. drawnMatrix
 * feeds bounds, so the box follows any meshScale override. The material is either the shared asset
 * or a private copy: material() creates the copy, setMaterial drops it and drawnMaterial prefers
 * it.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/RenderRegistry.h"

#include <algorithm>

namespace engine {

namespace {

// The built-in shapes as Primitives.h makes them.
render::Bounds localBounds(render::Primitive mesh) {
  // The extents must match the shapes as built: the cylinder is 2 units tall, the plane 10 by 10,
  // and the box and sphere share the unit cube at the end.
  switch (mesh) {
    case render::Primitive::Cylinder:
      return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
    case render::Primitive::Plane:
      return {{-5, 0, -5}, {5, 0, 5}};
    case render::Primitive::Quad:
      return {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    case render::Primitive::Box:
    case render::Primitive::Sphere:
      break;
  }
  return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

}  // namespace

Mat4 MeshRenderer::drawnMatrix() const {
  const Transform& t = transform();
  const Vec3 s = t.lossyScale(), m = meshScale();
  return Mat4::trs(t.position(), t.rotation(), {s.x * m.x, s.y * m.y, s.z * m.z});
}

render::Bounds MeshRenderer::bounds() const {
  const render::Bounds local = localBounds(mesh);
  const Mat4 world = drawnMatrix();
  // Starts from a real corner, not from zero, which would stretch the box to the world origin.
  // That corner is number 0, so the loop begins at 1.
  render::Bounds out{world.transformPoint(local.min), world.transformPoint(local.min)};
  for (int corner = 1; corner < 8; ++corner) {
    // Each bit of `corner` picks max or min on one axis: 5 is binary 101, giving max x, min y, max
    // z.
    const Vec3 p = world.transformPoint({corner & 1 ? local.max.x : local.min.x,
                                         corner & 2 ? local.max.y : local.min.y,
                                         corner & 4 ? local.max.z : local.min.z});
    out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y), std::min(out.min.z, p.z)};
    out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y), std::max(out.max.z, p.z)};
  }
  return out;
}

Material* MeshRenderer::material() {
  // Copied only once, so later edits to the shared asset do not reach a renderer that already has
  // its own.
  if (!instance_) {
    if (const Material* shared = sharedMaterial.get()) {
      instance_ = shared->clone();
    } else {
      instance_ = std::make_unique<Material>();
    }
  }
  return instance_.get();
}

void MeshRenderer::setMaterial(Material* m) {
  sharedMaterial = m;
  // Destroys the own copy, so pointers obtained earlier from material() must not be used after
  // this.
  instance_.reset();
}

const Material* MeshRenderer::drawnMaterial() const {
  return instance_ ? instance_.get() : sharedMaterial.get();
}

void MeshRenderer::onEnable() {
  graphics::registerLive(&graphics::RenderRegistry::meshes, *this);
}

void MeshRenderer::onDisable() {
  graphics::unregisterLive(&graphics::RenderRegistry::meshes, *this);
}

void MeshRenderer::reflect(TypeRegistry& r) {
  r.enumeration<render::Primitive>(
      "engine.PrimitiveMesh",
      {{"Box", 0}, {"Cylinder", 1}, {"Plane", 2}, {"Quad", 3}, {"Sphere", 4}});
  // The shared reference is registered as "material"; the private copy is not registered.
  r.type<MeshRenderer, Component>("engine.MeshRenderer")
      .field<&MeshRenderer::mesh>("mesh")
      .field<&MeshRenderer::bevel>("bevel")
      .field<&MeshRenderer::sharedMaterial>("material")
      .field<&MeshRenderer::castShadows>("castShadows")
      .field<&MeshRenderer::receiveShadows>("receiveShadows")
      .field<&MeshRenderer::contactShadow>("contactShadow")
      .field<&MeshRenderer::lightmapIndex>("lightmapIndex")
      .field<&MeshRenderer::lightmapScaleOffset>("lightmapScaleOffset");
}

}  // namespace engine
