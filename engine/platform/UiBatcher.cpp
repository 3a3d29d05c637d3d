/*
 * Turns interface quads into one vertex list plus a list of batches, each a run of consecutive
 * quads sharing a clip and at most one image. A frame runs from begin through pushes, pops and
 * quads to draw. Transform and opacity are baked into the vertices as each quad arrives, while
 * clips become scissor state at draw time. Painting order is kept because batches are never
 * reordered.
 */
#include "engine/platform/UiBatcher.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine::render {

namespace {

// Red sits in the lowest byte. Values are clamped before rounding, so none spills into its
// neighbour: alpha 0.5 at opacity 0.5 gives 63.75, stored as 64.
uint32_t pack(Color c, float alphaScale) {
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a * alphaScale) << 24;
}

}  // namespace

void UiBatcher::begin(int width, int height) {
  // Must run before the clears below, which wipe the evidence of a missing pop.
  if (!balanced() && !reportedUnbalanced_) {
    reportedUnbalanced_ = true;
    spdlog::warn("ui: a clip, opacity or transform push was not popped within its frame");
  }
  width_ = width;
  height_ = height;
  vertices_.clear();
  batches_.clear();
  clips_.clear();
  nesting_.clear();
}

bool UiBatcher::balanced() const {
  return clips_.empty() && nesting_.empty();
}

void UiBatcher::quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color, Color color2,
                     const float (&params)[4], float mode, GLuint image) {
  const Clip clip = clips_.empty() ? Clip{} : clips_.back();
  // Both early returns come before any vertex or batch is touched, which keeps quad counts and
  // vertices in step.
  if (clip.on && (clip.w <= 0 || clip.h <= 0)) return;  // clipped away entirely
  const float opacity = nesting_.opacity();
  if (opacity <= 0.f) return;

  const uint32_t quadIndex = static_cast<uint32_t>(vertices_.size() / 4);
  Batch* b = batches_.empty() ? nullptr : &batches_.back();
  // Image 0 fits any batch. Quads with images 0, 5, 0, 5 share one batch; a following 7 opens the
  // next.
  if (!b || !(b->clip == clip) || (image && b->image && b->image != image)) {
    batches_.push_back({image, clip, quadIndex, 0});
    b = &batches_.back();
  } else if (image && !b->image) {
    b->image = image;
  }
  ++b->quadCount;

  const uint32_t c1 = pack(color, opacity), c2 = pack(color2, opacity);
  const Transform2D* t = nesting_.transform();
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = t ? t->apply(corners[i]) : corners[i];
    vertices_.push_back(
        {p.x, p.y, uvs[i].x, uvs[i].y, c1, c2, {params[0], params[1], params[2], params[3]}, mode});
  }
}

void UiBatcher::pushClip(const Rect& rect) {
  // Screen-aligned bounds of the rectangle under the current transform.
  Vec2 lo{rect.x, rect.y}, hi{rect.right(), rect.top()};
  if (const Transform2D* current = nesting_.transform()) {
    const Transform2D& t = *current;
    const Vec2 pts[4] = {t.apply({rect.x, rect.y}), t.apply({rect.right(), rect.y}),
                         t.apply({rect.right(), rect.top()}), t.apply({rect.x, rect.top()})};
    lo = hi = pts[0];
    for (const Vec2& p : pts) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  // Rounds outwards so partly covered pixels survive: 10.3 to 20.2 becomes 10 to 21.
  int x0 = static_cast<int>(std::floor(lo.x)), y0 = static_cast<int>(std::floor(lo.y));
  int x1 = static_cast<int>(std::ceil(hi.x)), y1 = static_cast<int>(std::ceil(hi.y));
  if (!clips_.empty()) {
    const Clip& o = clips_.back();
    x0 = std::max(x0, o.x), y0 = std::max(y0, o.y);
    x1 = std::min(x1, o.x + o.w), y1 = std::min(y1, o.y + o.h);
  }
  // An empty intersection is stored with size 0, since glScissor rejects negative sizes, and is
  // still pushed so that the matching popClip removes the right entry.
  clips_.push_back({true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void UiBatcher::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// The vertex array must already carry the index buffer, with 32-bit indices, six per quad,
// reaching as far as quadCount().
int UiBatcher::draw(GLuint vao, GLuint vbo, GLuint atlas, GLuint white) {
  if (vertices_.empty()) return 0;
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());

  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas);
  // Unit 0 stays active because the loop binds its images there.
  glActiveTexture(GL_TEXTURE0);

  int calls = 0;
  GLuint boundImage = 0;
  Clip scissor{};
  // Matches the default Clip in scissor, so the comparison below starts from the real GL state.
  glDisable(GL_SCISSOR_TEST);
  for (const Batch& b : batches_) {
    const GLuint image = b.image ? b.image : white;
    if (image != boundImage) {
      glBindTexture(GL_TEXTURE_2D, image);
      boundImage = image;
    }
    if (!(b.clip == scissor)) {
      if (b.clip.on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(b.clip.x, b.clip.y, b.clip.w, b.clip.h);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      scissor = b.clip;
    }
    // The last argument is a byte offset into the index buffer: firstQuad 10 starts at 10 * 6 * 4
    // = 240.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++calls;
  }
  // A scissor left on would also cut later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

}  // namespace engine::render
