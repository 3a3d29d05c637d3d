/*
 * Lists the text in the render registry while the component is enabled and describes its fields to
 * the type registry. The callbacks must name the same list, or a disabled text would stay in it.
 */
#include "engine/graphics/TextMesh.h"

#include "engine/core/TypeBuilder.h"
#include "engine/graphics/RenderRegistry.h"

namespace engine {

void TextMesh::onEnable() {
  graphics::registerLive(&graphics::RenderRegistry::texts, *this);
}

void TextMesh::onDisable() {
  graphics::unregisterLive(&graphics::RenderRegistry::texts, *this);
}

void TextMesh::reflect(TypeRegistry& r) {
  // Both alignment enums are registered ahead of the type whose hAlign and vAlign fields use them.
  r.enumeration<render::HAlign>("engine.HAlign", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
  r.enumeration<render::VAlign>("engine.VAlign", {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});
  r.type<TextMesh, Component>("engine.TextMesh")
      .field<&TextMesh::text>("text")
      .field<&TextMesh::size>("size")
      .field<&TextMesh::color>("color")
      .field<&TextMesh::hAlign>("hAlign")
      .field<&TextMesh::vAlign>("vAlign")
      .field<&TextMesh::bold>("bold")
      .field<&TextMesh::faceCamera>("faceCamera")
      .field<&TextMesh::outlineColor>("outlineColor")
      .field<&TextMesh::outlineWidth>("outlineWidth")
      .operation<&TextMesh::SetText>("SetText");
}

}  // namespace engine
