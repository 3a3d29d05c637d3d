// Dear ImGui on top of the frame, for development tools. One overlay at a time (ImGui keeps a
// global context). Between newFrame() and render() the ImGui:: functions may be called.
#pragma once

#include "engine/core/Result.h"
#include "engine/render/FrameTimer.h"
#include "engine/render/RenderTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::render {

class Window;

class DebugOverlay {
 public:
  // A failure saying why if the ImGui back ends do not start or another overlay exists.
  static Result<std::unique_ptr<DebugOverlay>> create(Window& window);
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  // After Window::pollEvents (which hands the overlay its events).
  void newFrame();
  // After Renderer::endFrame, before Window::present.
  void render();

  // ImGui is using the pointer or the keyboard this frame; the game should ignore them then.
  bool wantsPointer() const;
  bool wantsKeyboard() const;

  // A small window in the top-left corner: frame time (average, worst, graph) and, if given,
  // the renderer's counters.
  void frameTimeWindow(const FrameTimer& timer, const FrameStats* stats = nullptr);
  // Text over everything, at window pixels from the top-left corner.
  void text(std::string_view text, Vec2 topLeft, float fontSize, Color color);

 private:
  explicit DebugOverlay(Window& window);
  Window& window_;
  bool frameOpen_ = false;
};

}  // namespace engine::render
