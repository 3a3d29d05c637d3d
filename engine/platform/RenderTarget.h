// An offscreen framebuffer: colour (multisampled renderbuffer or plain texture) and depth.
// Internal to engine/platform.
#pragma once

#include <epoxy/gl.h>

namespace engine::render {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the attachments when the size or sample count changed; false if the driver
  // rejects the combination.
  bool ensure(int width, int height, int samples, bool withDepth);
  void release();

  GLuint framebuffer() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  bool colorIsTexture_ = false;
  int width_ = 0, height_ = 0, samples_ = -1;
  bool withDepth_ = false;
};

}  // namespace engine::render
