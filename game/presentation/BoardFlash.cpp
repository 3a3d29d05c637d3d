/*
 * Keeps a handler registered from creation to destruction, though its body is empty, and stores
 * the board material's emission colour at start.
 */
#include "game/presentation/BoardFlash.h"

#include "engine/core/TypeBuilder.h"
#include "game/presentation/Emission.h"

void BoardFlash::onCreate() {
  OnBorderCross.Register(this, "BorderCross");
}

void BoardFlash::onDestroy() {
  OnBorderCross.Unregister();
}

void BoardFlash::onStart() {
  // Without a renderer or a drawn material the colour keeps its black default.
  if (const engine::MeshRenderer* r = boardRenderer.get()) {
    if (const engine::Material* m = r->drawnMaterial())
      boardEmissionColor = m->GetColor(Emission::kProperty);
  }
}

void BoardFlash::BorderCross(const Objs&) {}

void BoardFlash::reflect(engine::TypeRegistry& r) {
  using Self = BoardFlash;
  r.type<Self, engine::Component>("BoardFlash")
      .field<&Self::OnBorderCross>("OnBorderCross")
      .field<&Self::boardRenderer>("boardRenderer")
      .handler<&Self::BorderCross>("BorderCross");
}
