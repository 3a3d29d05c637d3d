// Window events become engine input. The events are pushed into SDL's queue as the platform
// would deliver them.
#include "tests/engine/platform/GraphicsFixture.h"
#include "tests/engine/platform/SdlEvents.h"

namespace engine::graphics::testing {
namespace {

class InputTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    if (graphics) step();  // whatever the driver queued on opening
  }
  static void key(bool down, SDL_Keycode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    render::testing::pushEvent(e);
  }
  const PointerState& pointer() { return rt().input().pointer(); }
};

TEST_F(InputTest, MouseIsThePointerInPixelsFromTheBottomLeft) {
  render::testing::pushMouseButton(true, 30, 10);
  step();
  EXPECT_TRUE(pointer().wentDown);
  EXPECT_TRUE(pointer().isDown);
  EXPECT_FLOAT_EQ(pointer().position.x, 30);
  EXPECT_FLOAT_EQ(pointer().position.y, kHeight - 10);
  render::testing::pushMouseButton(false, 40, 20);
  step();
  EXPECT_TRUE(pointer().wentUp);
  EXPECT_FALSE(pointer().isDown);
}

// A press and release inside one frame reach the game as a press, then a release next frame.
TEST_F(InputTest, ClickWithinOneFrameIsNotLost) {
  render::testing::pushMouseButton(true, 5, 5);
  render::testing::pushMouseButton(false, 5, 5);
  step();
  EXPECT_TRUE(pointer().wentDown);
  EXPECT_FALSE(pointer().wentUp);
  step();
  EXPECT_TRUE(pointer().wentUp);
}

// Another pointer source (a scripted player) can own the pointer; the window leaves it alone.
TEST_F(InputTest, PointerFromAnotherSource) {
  graphics->pointerFromWindow = false;
  render::testing::pushMouseButton(true, 30, 10);
  step();
  EXPECT_FALSE(pointer().isDown);
}

TEST_F(InputTest, KeysQuitAndTheOverlayToggle) {
  key(true, SDLK_a);
  key(true, SDLK_F3);
  step();
  EXPECT_TRUE(rt().input().keyDown(Key::A));
  EXPECT_TRUE(graphics->overlayVisible);
  key(false, SDLK_a);
  key(false, SDLK_F3);
  step();
  EXPECT_TRUE(rt().input().keyUp(Key::A));
  key(true, SDLK_F3);
  step();
  EXPECT_FALSE(graphics->overlayVisible);

  EXPECT_FALSE(rt().quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  render::testing::pushEvent(quit);
  step();
  EXPECT_TRUE(rt().quitRequested());
}

}  // namespace
}  // namespace engine::graphics::testing
