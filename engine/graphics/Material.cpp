/*
 * Maps property names onto a material's plain members and makes independent copies of it. The
 * colour calls go through colorProperty and the texture calls through isTexture, and a name that
 * neither accepts ends in unknownProperty with a warning. Copying instead goes through the field
 * list in reflect, so that list decides what a copy carries.
 */
#include "engine/graphics/Material.h"

#include "engine/core/TypeBuilder.h"

#include <spdlog/spdlog.h>

namespace engine {

namespace {
constexpr std::string_view kBaseColor = "_BaseColor";
constexpr std::string_view kEmissionColor = "_EmissionColor";
constexpr std::string_view kMainTex = "_MainTex";

void unknownProperty(const Material& m, std::string_view name, const char* operation) {
  spdlog::warn("Material '{}': {} of unknown property '{}'", m.name(), operation, name);
}
}  // namespace

bool Material::HasProperty(std::string_view name) const {
  // True for colours and textures alike, so it does not promise that GetColor will accept the
  // name: "_MainTex" passes here but is unknown there.
  return name == kBaseColor || name == kEmissionColor || name == kMainTex;
}

Color* Material::colorProperty(std::string_view name) {
  if (name == kBaseColor) return &baseColor;
  if (name == kEmissionColor) return &emissionColor;
  // Null means "not a colour"; callers must test it before writing.
  return nullptr;
}

void Material::SetColor(std::string_view name, Color color) {
  if (Color* c = colorProperty(name)) {
    *c = color;
  } else {
    unknownProperty(*this, name, "SetColor");
  }
}

Color Material::GetColor(std::string_view name) const {
  // The cast only lets a const read share the lookup; nothing is written through the pointer.
  if (const Color* c = const_cast<Material*>(this)->colorProperty(name)) return *c;
  unknownProperty(*this, name, "GetColor");
  return {};
}

// Also logs the refusal under the caller's operation name, so callers just skip their work on
// false.
bool Material::isTexture(std::string_view name, const char* operation) const {
  if (name == kMainTex) return true;
  unknownProperty(*this, name, operation);
  return false;
}

void Material::SetTexture(std::string_view name, std::string path) {
  if (isTexture(name, "SetTexture")) mainTexture = std::move(path);
}

std::string Material::GetTexture(std::string_view name) const {
  return isTexture(name, "GetTexture") ? mainTexture : std::string();
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
  if (isTexture(name, "SetTextureOffset")) mainTextureOffset = offset;
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) {
  if (isTexture(name, "SetTextureScale")) mainTextureScale = scale;
}

std::unique_ptr<Material> Material::clone() const {
  // Through the registered fields, so a property added later is copied too.
  auto m = std::make_unique<Material>();
  const TypeInfo& type = registry().of<Material>();
  // Writes this material's fields out and reads them straight into the new one. The cast is there
  // because targetOf is given a non-const pointer; this side is only read.
  auto copied = readFields(type, targetOf(m.get()),
                           writeFields(type, targetOf(const_cast<Material*>(this))), nullptr);
  ENGINE_ASSERT(copied.ok(), "a material's written fields must read back: check its codecs");
  // Set separately because the name is not among the fields registered below. Cloning a clone
  // appends the suffix again.
  m->setName(name() + " (Instance)");
  return m;
}

void Material::reflect(TypeRegistry& r) {
  r.enumeration<render::BlendMode>("engine.BlendMode",
                                   {{"Opaque", 0}, {"Alpha", 1}, {"Additive", 2}});
  // A property left out of this list keeps its default in every clone.
  r.type<Material, DataAsset>("engine.Material")
      .field<&Material::unlit>("unlit")
      .field<&Material::baseColor>("baseColor")
      .field<&Material::emissionColor>("emissionColor")
      .field<&Material::mainTexture>("mainTexture")
      .field<&Material::mainTextureScale>("mainTextureScale")
      .field<&Material::mainTextureOffset>("mainTextureOffset")
      .field<&Material::specular>("specular")
      .field<&Material::smoothness>("smoothness")
      .field<&Material::doubleSided>("doubleSided")
      .field<&Material::blend>("blend");
}

}  // namespace engine
