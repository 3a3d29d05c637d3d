#include "engine/graphics/MeshRenderer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/graphics/RenderRegistry.h"

namespace engine {

Material* MeshRenderer::material() {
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
