/*
 * Turns a mesh renderer into a shadowless quad by changing inherited defaults, and reflects size
 * on top of the base type.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
  mesh = render::Primitive::Quad;
  castShadows = false;
  receiveShadows = false;
}

void SpriteRenderer::reflect(TypeRegistry& r) {
  r.type<SpriteRenderer, MeshRenderer>("engine.SpriteRenderer")
      .field<&SpriteRenderer::size>("size");
}

}  // namespace engine
