// What the platform reported in one frame: window notices, the primary pointer and keys.
#pragma once

#include "engine/input/InputState.h"

#include <string>

namespace engine::render {

struct PlatformState {
  bool quitRequested = false;

  bool focused = true;
  bool minimized = false;
  // Changes this frame, for pause and resume notices.
  bool focusGained = false, focusLost = false;
  bool wasMinimized = false, wasRestored = false;

  bool resized = false;
  int pixelWidth = 0, pixelHeight = 0;

  PointerState pointer;
  KeyboardState keys;
  std::string textInput;  // UTF-8 typed this frame, while text input is on
};

}  // namespace engine::render
