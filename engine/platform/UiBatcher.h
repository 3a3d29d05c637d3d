// Records the interface pass as quads in submission order and draws them in as few calls as
// image textures and clip rectangles allow (rectangles and text share every batch: text comes
// from the one glyph atlas on its own texture unit). Internal to engine/platform.
#pragma once

#include "engine/platform/Renderer.h"
#include "engine/render/PaintNesting.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <vector>

namespace engine::render {

class GlProgram;

struct UiVertex {
  float x, y;
  float u, v;
  uint32_t color, color2;  // RGBA8
  float params[4];
  float mode;
};

class UiBatcher {
 public:
  void begin(int width, int height);

  // Corners in local units, counter-clockwise from the bottom-left; the current transform and
  // opacity are applied here.
  void quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color, Color color2,
            const float (&params)[4], float mode, GLuint image);

  void pushClip(const Rect& rect);
  void popClip();
  void pushOpacity(float opacity) { nesting_.pushOpacity(opacity); }
  void popOpacity() { nesting_.popOpacity(); }
  void pushTransform(const Transform2D& t) { nesting_.pushTransform(t); }
  void popTransform() { nesting_.popTransform(); }
  // Stacks left unbalanced by the caller are dropped (and reported once) at the next begin.
  bool balanced() const;

  // Draws everything recorded; the program is bound by the caller, the index buffer is the shared
  // quad pattern. Returns the number of draw calls.
  int draw(GLuint vao, GLuint vbo, GLuint atlas, GLuint white);
  int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }

 private:
  struct Clip {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Clip&, const Clip&) = default;
  };
  struct Batch {
    GLuint image;  // 0: any (no quad in the batch samples an image yet)
    Clip clip;
    uint32_t firstQuad, quadCount;
  };

  int width_ = 0, height_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Clip> clips_;
  PaintNesting nesting_;
  bool reportedUnbalanced_ = false;
};

}  // namespace engine::render
