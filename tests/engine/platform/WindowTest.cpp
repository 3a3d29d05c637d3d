// Platform state from SDL events. The events are pushed into SDL's queue as the platform would
// deliver them.
#include "engine/platform/Window.h"
#include "tests/engine/platform/LeakSuppressions.h"
#include "tests/engine/platform/SdlEvents.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

// Each test gets a fresh hidden window of 200 by 100, pushes events through the helpers below and
// then checks what pollEvents returns. One call of pollEvents stands for one frame.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Window::open(
        {.width = 200, .height = 100, .vsync = false, .highDpi = false, .hidden = true});
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no body meets a null
    // window on a machine without a display.
    if (!opened) GTEST_SKIP() << "no window: " << opened.error();
    window = std::move(opened).value();
    testing::pinGraphicsDrivers();
    // Draining the queue here keeps those events out of the first poll that a test checks.
    window->pollEvents();  // whatever the driver queued on opening
  }

  // SDL gives touch positions as fractions of the window, measured from its top left corner, not
  // in pixels.
  static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    testing::pushEvent(e);
  }
  static void key(bool down, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // The scancode stays zero, so these tests pass only while keys are matched by keycode.
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    testing::pushEvent(e);
  }

  std::unique_ptr<Window> window;
};

TEST_F(WindowTest, PointerIsInPixelsFromTheBottomLeft) {
  // The expected y values below are worked out from a height of 100, so another size ends the test
  // here.
  ASSERT_EQ(window->pixelWidth(), 200);
  ASSERT_EQ(window->pixelHeight(), 100);
  testing::pushMouseButton(true, 30, 10);
  const PlatformState& s = window->pollEvents();
  EXPECT_TRUE(s.pointer.wentDown);
  EXPECT_TRUE(s.pointer.isDown);
  EXPECT_FALSE(s.pointer.wentUp);
  EXPECT_FLOAT_EQ(s.pointer.position.x, 30);
  // SDL counts y down from the top edge: 10 down in a window 100 high is 100 - 10 = 90 up.
  EXPECT_FLOAT_EQ(s.pointer.position.y, 90);

  const PlatformState& held = window->pollEvents();
  EXPECT_FALSE(held.pointer.wentDown) << "went down lasts one frame";
  EXPECT_TRUE(held.pointer.isDown);

  testing::pushMouseButton(false, 40, 20);
  const PlatformState& up = window->pollEvents();
  EXPECT_TRUE(up.pointer.wentUp);
  EXPECT_FALSE(up.pointer.isDown);
  EXPECT_FLOAT_EQ(up.pointer.position.y, 80);
}

// Both edges must survive although the button ends the frame as it began. Comparing the state
// before and after the poll would lose the click.
TEST_F(WindowTest, ClickWithinOneFrameReadsAsDownAndUp) {
  testing::pushMouseButton(true, 5, 5);
  testing::pushMouseButton(false, 5, 5);
  const PlatformState& s = window->pollEvents();
  EXPECT_TRUE(s.pointer.wentDown);
  EXPECT_TRUE(s.pointer.wentUp);
  EXPECT_FALSE(s.pointer.isDown);
}

TEST_F(WindowTest, OnlyTheFirstFingerDrivesThePointer) {
  finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
  const PlatformState& s = window->pollEvents();
  EXPECT_TRUE(s.pointer.wentDown);
  EXPECT_TRUE(s.pointer.fromTouch);
  // 0.25 of 200 is 50 across; 0.25 of 100 is 25 down, which is 75 up from the bottom.
  EXPECT_FLOAT_EQ(s.pointer.position.x, 50);
  EXPECT_FLOAT_EQ(s.pointer.position.y, 75);

  // Lifting the ignored finger must not end the press that finger 7 still holds.
  finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  const PlatformState& moved = window->pollEvents();
  EXPECT_TRUE(moved.pointer.isDown);
  EXPECT_FALSE(moved.pointer.wentUp);
  EXPECT_FLOAT_EQ(moved.pointer.position.x, 100);

  finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  EXPECT_TRUE(window->pollEvents().pointer.wentUp);
}

TEST_F(WindowTest, KeysReportPressHoldAndRelease) {
  key(true, SDLK_SPACE);
  key(true, SDLK_F5);
  key(true, SDLK_q);
  const PlatformState& s = window->pollEvents();
  EXPECT_TRUE(s.keys.wentDown(Key::Space));
  EXPECT_TRUE(s.keys.isDown(Key::F5));
  EXPECT_TRUE(s.keys.isDown(Key::Q));
  EXPECT_FALSE(s.keys.isDown(Key::Escape));

  key(true, SDLK_SPACE, true);  // auto-repeat is not a new press
  const PlatformState& repeat = window->pollEvents();
  EXPECT_FALSE(repeat.keys.wentDown(Key::Space));
  EXPECT_TRUE(repeat.keys.isDown(Key::Space));

  key(false, SDLK_SPACE);
  const PlatformState& up = window->pollEvents();
  EXPECT_TRUE(up.keys.wentUp(Key::Space));
  EXPECT_FALSE(up.keys.isDown(Key::Space));
  // F5 has had no key-up event, so it stays held across all three polls.
  EXPECT_TRUE(up.keys.isDown(Key::F5));
}

// The key-up for a held key goes to whichever window has the focus by then. Without a release on
// focus loss, Left would stay down.
TEST_F(WindowTest, LosingFocusReleasesHeldKeysAndReportsTheChange) {
  key(true, SDLK_LEFT);
  // This poll uses up the press, so the next one starts with Left already held.
  window->pollEvents();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  testing::pushEvent(e);
  const PlatformState& s = window->pollEvents();
  EXPECT_TRUE(s.focusLost);
  EXPECT_FALSE(s.focused);
  EXPECT_TRUE(s.keys.wentUp(Key::Left));
  EXPECT_FALSE(s.keys.isDown(Key::Left));

  // The event is reused: its type is still SDL_WINDOWEVENT, and just the window event code
  // changes.
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  testing::pushEvent(e);
  EXPECT_TRUE(window->pollEvents().wasMinimized);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  testing::pushEvent(e);
  const PlatformState& restored = window->pollEvents();
  EXPECT_TRUE(restored.wasRestored);
  EXPECT_FALSE(restored.minimized);
}

TEST_F(WindowTest, QuitAndResizeAreReported) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  testing::pushEvent(e);
  EXPECT_TRUE(window->pollEvents().quitRequested);
  // The request lasts for one poll, like the pointer and key edges.
  EXPECT_FALSE(window->pollEvents().quitRequested);

  // No event is pushed by hand here; the size change itself has to show up in the next poll.
  window->setSize(120, 80);
  const PlatformState& s = window->pollEvents();
  EXPECT_TRUE(s.resized);
  EXPECT_EQ(s.pixelWidth, 120);
  EXPECT_EQ(s.pixelHeight, 80);
}

}  // namespace
}  // namespace engine::render
