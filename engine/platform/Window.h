// The desktop window with its OpenGL 3.3 core context.
#pragma once

#include "engine/core/Result.h"
#include "engine/render/PlatformState.h"

#include <memory>
#include <string>

namespace engine::render {

struct WindowSettings {
  std::string title = "Gapshot";
  int width = 1280, height = 720;  // in screen points; pixels may be more on high-DPI screens
  bool resizable = true;
  bool vsync = true;
  bool highDpi = true;
  bool fullscreen = false;
  bool hidden = false;  // for tests and captures
};

class Window {
 public:
  // Opens the window and makes its GL context current. With no display (no DISPLAY or
  // WAYLAND_DISPLAY and no SDL_VIDEODRIVER chosen) the offscreen driver is used, which draws
  // through EGL and Mesa. A failure saying why when no GL 3.3 context can be had.
  static Result<std::unique_ptr<Window>> open(const WindowSettings& settings = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains the platform's queue; the state stays valid until the next call.
  const PlatformState& pollEvents();
  const PlatformState& state() const;
  void present();

  int pixelWidth() const;  // drawable size, what the renderer fills
  int pixelHeight() const;
  int width() const;  // size in screen points
  int height() const;
  float pixelScale() const;     // pixels per point
  float dpi() const;            // the display's pixel density; 96 when the platform cannot tell
  static int systemMemoryMB();  // the machine's memory

  void setSize(int width, int height);
  void setTitle(const std::string& title);
  bool setVsync(bool on);  // false when the driver refused
  bool vsync() const;
  // Text input delivers typed characters in PlatformState::textInput (and on phones raises the
  // on-screen keyboard).
  void setTextInput(bool on);
  std::string videoDriver() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
