// Development read-outs (frame rate and the like) that components write every frame and the
// window draws over everything with the immediate-mode overlay. F2 shows and hides them; while
// hidden nothing is kept or drawn, so writers ask `visible` before composing their text.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/math/Vec.h"

#include <string>
#include <vector>

namespace engine {

class DebugText : public Subsystem {
 public:
  struct Line {
    std::string text;
    Vec2 position;  // window pixels of the top-left corner, origin top-left
    float fontSize = 16;
    Color color{1, 1, 1, 1};
  };

  // The running runtime's, added on first use.
  static DebugText& current();

  bool visible = false;

  // Starts each frame empty; F2 toggles visibility.
  void beginFrame() override;
  // Keeps a line for this frame's overlay; nothing while hidden.
  void show(std::string text, Vec2 position, float fontSize, Color color);
  const std::vector<Line>& lines() const { return lines_; }

 private:
  std::vector<Line> lines_;
};

}  // namespace engine
