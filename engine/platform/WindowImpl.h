// Inside of Window, shared with the other parts of the render module that talk to SDL directly
// (the development overlay). Not for use outside engine/platform.
#pragma once

#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <functional>

namespace engine::render {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  PlatformState state;
  bool vsync = false;
  SDL_FingerID primaryFinger = 0;
  bool fingerActive = false;
  int polledWidth = 0, polledHeight = 0;  // pixel size at the previous poll
  // Sees every SDL event before the window interprets it (the ImGui back end needs them).
  std::function<void(const SDL_Event&)> eventObserver;

  ~Impl();
  void handle(const SDL_Event& e);
  void updateSize();
  Vec2 toPixels(float x, float y) const;  // window points, top-left origin -> pixels, bottom-left
};

}  // namespace engine::render
