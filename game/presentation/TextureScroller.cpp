#include "game/presentation/TextureScroller.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>

namespace {

constexpr const char* kMainTex = "_MainTex";

float unscaledDelta() {
  return engine::time().unscaledDeltaTime;
}

float distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

engine::Material* TextureScroller::material() const {
  engine::MeshRenderer* renderer = meshRenderer.get();
  return renderer ? renderer->material() : nullptr;
}

void TextureScroller::applyTexture(const std::string& property) const {
  engine::Material* m = material();
  if (!m) return;
  m->SetTexture(property, texture);
  m->SetTextureScale(property, tile);
}

void TextureScroller::reflect(engine::TypeRegistry& r) {
  using Self = TextureScroller;
  r.type<Self, engine::Component>("TextureScroller")
      .abstract()
      .field<&Self::meshRenderer>("meshRenderer")
      .field<&Self::texture>("texture")
      .field<&Self::tile>("tile")
      .field<&Self::offset>("offset");
}

void TextureRepeat::onStart() {
  engine::Material* m = material();
  if (!m) return;
  m->SetColor("_BaseColor", baseColor);
  applyTexture(texPropName);
  m->SetTextureOffset(texPropName, offset);
}

void TextureRepeat::onLateUpdate() {
  engine::Material* m = material();
  if (!m) return;
  offset = offset + offsetSpeed * unscaledDelta();
  m->SetTextureOffset(texPropName, offset);
}

void TextureRepeat::reflect(engine::TypeRegistry& r) {
  using Self = TextureRepeat;
  r.type<Self, TextureScroller>("TextureRepeat")
      .field<&Self::texPropName>("texPropName")
      .field<&Self::baseColor>("baseColor")
      .field<&Self::offsetSpeed>("offsetSpeed");
}

void TextureClamp::onStart() {
  engine::Material* m = material();
  if (!m) return;
  applyTexture(texPropName);
  m->SetTextureOffset(texPropName, offset);
  currOffset = offset;
}

void TextureClamp::onLateUpdate() {
  engine::Material* m = material();
  if (!m) return;
  currOffset = currOffset + offsetSpeed * unscaledDelta();
  if (distance(currOffset, offsetEnd) < kEndDistance) currOffset = offsetStart;
  m->SetTextureOffset(texPropName, currOffset);
}

void TextureClamp::reflect(engine::TypeRegistry& r) {
  using Self = TextureClamp;
  r.type<Self, TextureScroller>("TextureClamp")
      .field<&Self::texPropName>("texPropName")
      .field<&Self::offsetStart>("offsetStart")
      .field<&Self::offsetEnd>("offsetEnd")
      .field<&Self::offsetSpeed>("offsetSpeed")
      .field<&Self::currOffset>("currOffset");
}

void SpriteTextureClamp::onStart() {
  engine::Material* m = material();
  if (!m) return;
  applyTexture(texPropName);
  m->SetTextureOffset(kMainTex, offset);
}

void SpriteTextureClamp::onLateUpdate() {
  engine::Material* m = material();
  if (!m) return;
  offset = offset + offsetSpeed * unscaledDelta();
  if (distance(offset, offsetEnd) < kEndDistance) offset = offsetStart;
  m->SetTextureOffset(kMainTex, offset);
}

void SpriteTextureClamp::reflect(engine::TypeRegistry& r) {
  using Self = SpriteTextureClamp;
  r.type<Self, TextureScroller>("SpriteTextureClamp")
      .field<&Self::texPropName>("texPropName")
      .field<&Self::offsetStart>("offsetStart")
      .field<&Self::offsetEnd>("offsetEnd")
      .field<&Self::offsetSpeed>("offsetSpeed");
}

void TextureOffset::onStart() {
  engine::Material* m = material();
  if (!m) return;
  applyTexture(kMainTex);
  m->SetTextureOffset(kMainTex, offset);
}

void TextureOffset::onLateUpdate() {
  engine::Material* m = material();
  const engine::Transform* t = target.get();
  if (!m || !t) return;
  const engine::Vec3 now = t->position();
  const engine::Vec3 moved = now - lastTargetPos;
  lastTargetPos = now;
  offset = offset - engine::Vec2{moved.x, moved.y} * offsetFactor;
  m->SetTextureOffset(kMainTex, offset);
}

void TextureOffset::reflect(engine::TypeRegistry& r) {
  using Self = TextureOffset;
  r.type<Self, TextureScroller>("TextureOffset")
      .field<&Self::target>("target")
      .field<&Self::offsetFactor>("offsetFactor")
      .field<&Self::lastTargetPos>("lastTargetPos");
}
