/*
 * Wraps SDL's window, GL context and event queue behind Window, whose Impl owns the SDL handles
 * and the PlatformState. open builds the Impl step by step and hands it to the Window. pollEvents
 * then resets the one-poll fields, feeds each queued event to Impl::handle and measures the
 * drawable again. Positions and sizes in the state are drawable pixels with y pointing up, whereas
 * SDL reports window points or fractions with y pointing down.
 */
#include "engine/platform/Window.h"

#include "engine/platform/WindowImpl.h"
#include "engine/services/LinkOpener.h"

#include <cstdlib>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace engine::render {

namespace {

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The range branches rely on Key listing A to Z, Digit0 to 9 and F1 to F12 consecutively, in the
// same order as SDL: SDLK_c is Key::A + 2. Keycodes follow the keyboard layout, not the physical
// key position.
Key keyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  }
  switch (k) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

}  // namespace

// Also runs on an Impl that open abandoned halfway, hence the null checks. The context goes before
// its window, and both before the video subsystem they depend on.
Window::Impl::~Impl() {
  services::setLinkOpener({});
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Impl::updateSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  state.pixelWidth = w;
  state.pixelHeight = h;
}

// Scales points to pixels and flips y. With a 1280x720 window on a 2560x1440 drawable, (100, 50)
// becomes (200, 1340). A window size of zero divides by 1 instead.
Vec2 Window::Impl::toPixels(float x, float y) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window, &w, &h);
  const float sx = static_cast<float>(state.pixelWidth) / (w > 0 ? w : 1);
  const float sy = static_cast<float>(state.pixelHeight) / (h > 0 ? h : 1);
  return {x * sx, static_cast<float>(state.pixelHeight) - y * sy};
}

// Raises one-poll flags but leaves clearing them to pollEvents, so a press and release arriving in
// the same poll both stay visible to the caller.
void Window::Impl::handle(const SDL_Event& e) {
  PointerState& p = state.pointer;
  switch (e.type) {
    case SDL_QUIT:
      state.quitRequested = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // The transition flag is raised just when the state really changes, since the background
      // event and the window event can both report the same minimize.
      if (!state.minimized) state.wasMinimized = true;
      state.minimized = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (state.minimized) state.wasRestored = true;
      state.minimized = false;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          state.focused = true;
          state.focusGained = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          state.focused = false;
          state.focusLost = true;
          // Key-up events for keys held while focus leaves never arrive.
          state.keys.released |= state.keys.held;
          // Cleared after the copy into released, so every key that was held gets a release and
          // none stays stuck down.
          state.keys.held.reset();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!state.minimized) state.wasMinimized = true;
          state.minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (state.minimized) state.wasRestored = true;
          state.minimized = false;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers are read below
      p.position = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can synthesize mouse events from touches; taking those as well would count one tap
      // twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      p.position = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      p.fromTouch = false;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        p.wentDown = p.isDown = true;
      } else if (p.isDown) {
        // A release without a recorded press raises no wentUp.
        p.wentUp = true;
        p.isDown = false;
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Adds up, as several wheel events may arrive in one poll.
      p.scroll = p.scroll + Vec2{e.wheel.preciseX, e.wheel.preciseY};
      break;
    case SDL_FINGERDOWN:
      // The first finger down acts as the pointer until it lifts; other fingers are ignored
      // meanwhile, even in the motion and up cases.
      if (fingerActive) break;
      fingerActive = true;
      primaryFinger = e.tfinger.fingerId;
      // Finger coordinates run from 0 to 1 with y down: y = 0.25 on a 1440 pixel drawable gives
      // 1080.
      p.position = {e.tfinger.x * state.pixelWidth, (1.f - e.tfinger.y) * state.pixelHeight};
      p.wentDown = p.isDown = p.fromTouch = true;
      break;
    case SDL_FINGERMOTION:
      if (!fingerActive || e.tfinger.fingerId != primaryFinger) break;
      p.position = {e.tfinger.x * state.pixelWidth, (1.f - e.tfinger.y) * state.pixelHeight};
      break;
    case SDL_FINGERUP:
      if (!fingerActive || e.tfinger.fingerId != primaryFinger) break;
      fingerActive = false;
      p.position = {e.tfinger.x * state.pixelWidth, (1.f - e.tfinger.y) * state.pixelHeight};
      p.wentUp = p.fromTouch = true;
      p.isDown = false;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key k = keyFromSdl(e.key.keysym.sym);
      if (k == Key::Unknown) break;
      const size_t i = static_cast<size_t>(k);
      if (e.type == SDL_KEYDOWN) {
        // Auto-repeat keeps a key held but does not count as a new press.
        if (!e.key.repeat) state.keys.pressed[i] = true;
        state.keys.held[i] = true;
      } else {
        state.keys.released[i] = true;
        state.keys.held[i] = false;
      }
      break;
    }
    case SDL_TEXTINPUT:
      // Appended, because one poll can deliver several pieces of text.
      state.textInput += e.text.text;
      break;
    default:
      break;
  }
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as the unique_ptr must be able to delete it.
Window::~Window() = default;

// Each step depends on the one before: driver hint, video start, GL attributes, window, context,
// version check. A failure is logged and returned, and once impl exists, returning early also
// releases what was created.
Result<std::unique_ptr<Window>> Window::open(const WindowSettings& settings) {
  auto fail = [&](std::string message) {
    spdlog::error("window: {}", message);
    return Result<std::unique_ptr<Window>>::failure(std::move(message));
  };

  const bool driverChosen = envSet("SDL_VIDEODRIVER");
  if (!driverChosen && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
    // Has to be set before video starts, because that is when SDL picks its driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // A display that is named but unreachable: draw offscreen rather than not at all.
    const std::string first = SDL_GetError();
    // A driver named in the environment is respected, so there is no offscreen retry. The first
    // error was copied because the second attempt can overwrite SDL's message.
    if (driverChosen) return fail("cannot start video: " + first);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      return fail("cannot start video: " + first + "; offscreen: " + SDL_GetError());
    }
    spdlog::warn("window: no display ({}); drawing offscreen", first);
  }
  // From here the Impl destructor undoes whatever was set up.
  auto impl = std::make_unique<Impl>();

  // Set before the window is created, since SDL uses these when choosing the window's pixel format
  // and later the context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!impl->window) return fail(std::string("cannot create the window: ") + SDL_GetError());
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // Needs a current context. Epoxy encodes the version as major * 10 + minor, so 3.3 is 33 and 4.6
  // is 46.
  if (epoxy_gl_version() < 33) {
    return fail("OpenGL 3.3 is not available (the driver offers " +
                std::to_string(epoxy_gl_version()) + ")");
  }

  impl->updateSize();
  // Starting from the real size keeps the first poll from reporting a resize that never happened.
  impl->polledWidth = impl->state.pixelWidth;
  impl->polledHeight = impl->state.pixelHeight;
  // A hidden window gets no input focus, so it is counted as focused.
  impl->state.focused =
      (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_INPUT_FOCUS) != 0 || settings.hidden;
  // make_unique cannot reach the private constructor. The Impl has moved into w, so impl must not
  // be used from here on.
  std::unique_ptr<Window> w(new Window(std::move(impl)));
  w->setVsync(settings.vsync);
  // Checked links only reach here; SDL starts the desktop's opener without a shell.
  services::setLinkOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  spdlog::info("window: {}x{} pixels, driver {}, {}", w->pixelWidth(), w->pixelHeight(),
               w->videoDriver(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

// Resets just what describes a single poll. Held keys, pointer position, isDown, focus and the
// minimized state carry over, because SDL reports those as changes.
const PlatformState& Window::pollEvents() {
  PlatformState& s = impl_->state;
  s.quitRequested = false;
  s.focusGained = s.focusLost = s.wasMinimized = s.wasRestored = s.resized = false;
  s.pointer.wentDown = s.pointer.wentUp = false;
  s.pointer.scroll = {};
  s.keys.pressed.reset();
  s.keys.released.reset();
  s.textInput.clear();

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The observer sees each event before the state reflects it.
    if (impl_->eventObserver) impl_->eventObserver(e);
    impl_->handle(e);
  }
  // Compared with the last poll rather than taken from events: some drivers (offscreen among
  // them) resize without a window event.
  impl_->updateSize();
  s.resized = s.pixelWidth != impl_->polledWidth || s.pixelHeight != impl_->polledHeight;
  impl_->polledWidth = s.pixelWidth;
  impl_->polledHeight = s.pixelHeight;
  return s;
}

const PlatformState& Window::state() const {
  return impl_->state;
}

void Window::present() {
  SDL_GL_SwapWindow(impl_->window);
}

int Window::pixelWidth() const {
  return impl_->state.pixelWidth;
}
int Window::pixelHeight() const {
  return impl_->state.pixelHeight;
}

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(impl_->window, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(impl_->window, nullptr, &h);
  return h;
}

// 2560 pixels across 1280 points gives 2. A width of zero yields 1 rather than a division by zero.
float Window::pixelScale() const {
  const int w = width();
  return w > 0 ? static_cast<float>(pixelWidth()) / w : 1.f;
}

float Window::dpi() const {
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  // A missing display index, a failed query and a non-positive density all lead to the same
  // fallback.
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) {
    return 96.f;
  }
  return ddpi;
}

int Window::systemMemoryMB() {
  return SDL_GetSystemRAM();
}

void Window::setSize(int width, int height) {
  SDL_SetWindowSize(impl_->window, width, height);
  // Makes the pixel getters current at once. The polled size is left alone, so the next pollEvents
  // still reports the change as resized.
  impl_->updateSize();
}

void Window::setTitle(const std::string& title) {
  SDL_SetWindowTitle(impl_->window, title.c_str());
}

// Acts on the current GL context. The stored flag is true just when vsync was asked for and
// accepted; a refused request to turn it off returns false without a warning.
bool Window::setVsync(bool on) {
  const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
  impl_->vsync = on && ok;
  if (!ok && on) spdlog::warn("window: vsync not available: {}", SDL_GetError());
  return ok;
}

bool Window::vsync() const {
  return impl_->vsync;
}

void Window::setTextInput(bool on) {
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

std::string Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  // SDL returns null while no video driver is running, and a std::string cannot be built from
  // null.
  return d ? d : "";
}

}  // namespace engine::render
