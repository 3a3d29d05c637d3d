/*
 * Moves a texture over a mesh by changing the offset on the renderer's material. Each onStart
 * dresses the material through the shared applyTexture and sets a first offset; each onLateUpdate
 * works out the next offset and writes it. TextureRepeat drifts without end, the two clamp types
 * run towards an end and jump back, and TextureOffset follows a target. The running offset is kept
 * in the component and not read back from the material, and without a material these steps do
 * nothing.
 */
#include "game/presentation/TextureScroller.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace {

constexpr const char* kMainTex = "_MainTex";

float unscaledDelta() {
  // Unscaled time keeps the textures moving while game time is slowed or paused.
  return engine::time().unscaledDeltaTime;
}

// One frame of a scroll from `start` towards `end` that starts again once within `endDistance`.
engine::Vec2 scrollTowards(engine::Vec2 at, engine::Vec2 speed, engine::Vec2 start,
                           engine::Vec2 end, float endDistance) {
  at = at + speed * unscaledDelta();
  // The distance is measured after the step and over both axes: with an end of (1, 0) and a limit
  // of 0.1, a step to (0.95, 0) is 0.05 away and gives `start`. The path must lead through the
  // end, and a frame's step must stay under twice the limit to be sure of landing in range; for
  // 0.01 at 60 frames a second that is a speed below 1.2.
  return (at - end).length() < endDistance ? start : at;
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
  // Registered as abstract, since it has no scrolling of its own. The types below name it as their
  // base and so list only the fields they add.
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
  // The offset grows without being wrapped; on a repeating texture 1.25 looks the same as 0.25.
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
  // The first run begins at `offset`; offsetStart comes in only with the first jump back. `offset`
  // itself keeps its set value while currOffset moves.
  currOffset = offset;
}

void TextureClamp::onLateUpdate() {
  engine::Material* m = material();
  if (!m) return;
  currOffset = scrollTowards(currOffset, offsetSpeed, offsetStart, offsetEnd, kEndDistance);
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
  // Here `offset` is both the starting value and the running one, so its first value is gone after
  // the first moving frame.
  offset = scrollTowards(offset, offsetSpeed, offsetStart, offsetEnd, kEndDistance);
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
  // lastTargetPos stands still while the target or material is missing, so the first frame with
  // both counts all the movement in between.
  if (!m || !t) return;
  const engine::Vec3 now = t->position();
  const engine::Vec3 moved = now - lastTargetPos;
  lastTargetPos = now;
  // Subtracted, so the offset runs against the target: 2 units to the right at a factor of 0.05
  // lower x by 0.1. Movement in z has no effect.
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
