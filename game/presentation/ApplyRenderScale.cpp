/*
 * Copies memory and density from the screen into the fields, then puts the scale computed from
 * them into the current render state.
 */
#include "game/presentation/ApplyRenderScale.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/RenderState.h"

// The memory limits are inclusive: 3000 gives 0.45, and above 7000 the scale stays 1. The density
// bound comes last and can raise the result: 2000 MB at 400 dpi gives 0.4, or 160 dpi, so 190 /
// 400 = 0.475 is returned.
float ApplyRenderScale::ScaleFor(float ramMB, float dpi) {
  float scale = 1.f;
  if (ramMB <= 2000) {
    scale = 0.4f;
  } else if (ramMB <= 3000) {
    scale = 0.45f;
  } else if (ramMB <= 4000) {
    scale = 0.5f;
  } else if (ramMB <= 6000) {
    scale = 0.65f;
  } else if (ramMB <= 7000) {
    scale = 0.8f;
  }
  // A density of 0 gives no bound here; the renderer's own limits apply.
  if (dpi * scale < minDPI) scale = minDPI / dpi;
  return scale;
}

void ApplyRenderScale::onStart() {
  const engine::Screen& screen = engine::runtime().screen();
  ram = static_cast<float>(screen.memoryMB);
  dpi = screen.dpi;
  engine::RenderState::current().renderScale = ScaleFor(ram, dpi);
}

void ApplyRenderScale::reflect(engine::TypeRegistry& r) {
  r.type<ApplyRenderScale, engine::Component>("ApplyRenderScale")
      .field<&ApplyRenderScale::ram>("ram")
      .field<&ApplyRenderScale::dpi>("dpi");
}
