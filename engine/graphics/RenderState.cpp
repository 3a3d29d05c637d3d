/*
 * Keeps a requested buffer scale exactly as given and counts each request, even one that changes
 * nothing.
 */
#include "engine/graphics/RenderState.h"

#include <memory>

namespace engine {

RenderState& RenderState::current() {
  return Runtime::current().ensureSubsystem<RenderState>();
}

void RenderState::resizeBuffers(float widthScale, float heightScale) {
  bufferScale = {widthScale, heightScale};
  ++bufferResizes;
}

}  // namespace engine
