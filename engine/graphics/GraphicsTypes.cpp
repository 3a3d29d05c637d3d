/*
 * Enters the graphics classes into one type registry by calling each class's own reflect in turn.
 */
#include "engine/graphics/GraphicsTypes.h"

#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/graphics/TrailRenderer.h"

namespace engine {

void registerGraphicsTypes(TypeRegistry& r) {
  Material::reflect(r);
  MeshRenderer::reflect(r);
  SpriteRenderer::reflect(r);
  LineRenderer::reflect(r);
  TrailRenderer::reflect(r);
  TextMesh::reflect(r);
  // Registered ahead of ParticleSystem, whose "bursts" field holds a list of these.
  ParticleBurst::reflect(r);
  ParticleSystem::reflect(r);
  Light::reflect(r);
  RenderSettings::reflect(r);
}

}  // namespace engine
