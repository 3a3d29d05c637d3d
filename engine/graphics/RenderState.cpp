#include "engine/graphics/RenderState.h"

#include <memory>

namespace engine {

RenderState& RenderState::current() {
  Runtime& rt = Runtime::current();
  if (RenderState* s = rt.subsystem<RenderState>()) return *s;
  return rt.addSubsystem(std::make_unique<RenderState>());
}

void RenderState::resizeBuffers(float widthScale, float heightScale) {
  bufferScale = {widthScale, heightScale};
  ++bufferResizes;
}

}  // namespace engine
