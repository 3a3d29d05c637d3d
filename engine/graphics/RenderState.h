// What the game sets about how the scene is drawn, kept headless too so the game and its tests
// run the same code with or without a window: the table of baked light textures, the render
// scale of the scene target and the dynamic-resolution scale of its buffers.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/math/Vec.h"

#include <string>
#include <vector>

namespace engine {

// One entry of the baked-light table: image files under content/ (equal paths are the same
// texture).
struct LightmapData {
  std::string lightmapColor;
  std::string lightmapDir;
};

enum class LightmapsMode { NonDirectional, CombinedDirectional };

class RenderState : public Subsystem {
 public:
  // The running runtime's, added on first use.
  static RenderState& current();

  // Renderers point into it by their lightmapIndex; an index past the end draws without.
  std::vector<LightmapData> lightmaps;
  LightmapsMode lightmapsMode = LightmapsMode::NonDirectional;

  // Scene target size relative to the window (the interface stays at full size); the
  // renderer keeps it within 0.25..2.
  float renderScale = 1;
  // Dynamic resolution: the scene buffers drawn at this fraction of their full width and height.
  Vec2 bufferScale{1, 1};
  int bufferResizes = 0;  // how often resizeBuffers was asked

  void resizeBuffers(float widthScale, float heightScale);
  // renderScale times the buffers' scale, per axis.
  Vec2 sceneScale() const { return {renderScale * bufferScale.x, renderScale * bufferScale.y}; }
};

}  // namespace engine
