// The opacities and transforms a painter draws under, each pushed one composing with the
// enclosing ones (opacities clamped to 0..1 first).
#pragma once

#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <vector>

namespace engine::render {

class PaintNesting {
 public:
  void clear() {
    opacities_.clear();
    transforms_.clear();
  }
  bool empty() const { return opacities_.empty() && transforms_.empty(); }

  float opacity() const { return opacities_.empty() ? 1.f : opacities_.back(); }
  void pushOpacity(float opacity) {
    opacities_.push_back(this->opacity() * std::clamp(opacity, 0.f, 1.f));
  }
  void popOpacity() {
    if (!opacities_.empty()) opacities_.pop_back();
  }

  // The composed transform; null for none (identity).
  const Transform2D* transform() const {
    return transforms_.empty() ? nullptr : &transforms_.back();
  }
  void pushTransform(const Transform2D& t) {
    transforms_.push_back(transforms_.empty() ? t : transforms_.back() * t);
  }
  void popTransform() {
    if (!transforms_.empty()) transforms_.pop_back();
  }

 private:
  std::vector<float> opacities_;
  std::vector<Transform2D> transforms_;
};

}  // namespace engine::render
