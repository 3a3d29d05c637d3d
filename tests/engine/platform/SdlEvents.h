// Input as the platform's event queue delivers it, for the window and input tests.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace engine::render::testing {

inline void pushEvent(SDL_Event e) {
  e.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void pushMouseButton(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  pushEvent(e);
}

}  // namespace engine::render::testing
