/*
 * Keeps an offscreen framebuffer matched to the size, sample count and depth it is asked for.
 * ensure() is cheap when nothing changed and otherwise rebuilds everything through release(). Both
 * need the GL context to be current, and so does the destructor.
 */
#include "engine/platform/RenderTarget.h"

namespace engine::render {

RenderTarget::~RenderTarget() {
  release();
}

// Resets each name to 0, so calling it again deletes nothing.
void RenderTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) {
    if (colorIsTexture_) {
      glDeleteTextures(1, &color_);
    } else {
      glDeleteRenderbuffers(1, &color_);
    }
  }
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  samples_ = -1;
}

bool RenderTarget::ensure(int width, int height, int samples, bool withDepth) {
  // A non-zero fbo_ means the last build was complete, because an incomplete one is released
  // below.
  if (fbo_ && width == width_ && height == height_ && samples == samples_ &&
      withDepth == withDepth_) {
    return true;
  }
  release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  withDepth_ = withDepth;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Set only after release(), which needs the old value to delete the old colour attachment by the
  // right kind.
  colorIsTexture_ = samples <= 1;
  if (colorIsTexture_) {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // No pixels are supplied, so the contents are undefined until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  } else {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  }
  if (withDepth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth must have the same sample count as colour, or the framebuffer is incomplete.
    if (samples > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                       height);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A rebuild leaves the default framebuffer bound, whereas the early return leaves the binding as
  // it was, so callers bind framebuffer() themselves.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) release();
  return complete;
}

}  // namespace engine::render
