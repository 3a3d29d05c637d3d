// The game's screens as a person sees them, drawn in a window (Xvfb, or SDL's offscreen driver
// without a display) while the autopilot plays: the menu, a match in progress and the result
// popup, the first match's hint and the pause popup that Esc opens. Each picture is checked for
// what it must show. With GAPSHOT_SCREENSHOT_DIR set, the pictures are also written there as PNG
// files to look at; GAPSHOT_SCREENSHOT_SIZE (WxH) draws them in a window of that size instead of
// 360x640.
#include "app/Autopilot.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/platform/GraphicsSystem.h"
#include "engine/render/Image.h"
#include "engine/routing/PointerRouter.h"
#include "engine/ui/UiSystem.h"
#include "game/ai/AIController.h"
#include "game/core/StateManager.h"
#include "game/scenes/VersusLevelManager.h"
#include "tests/engine/platform/GraphicsFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using engine::render::Image;
using engine::render::Rgba8;

class Screens : public testing_support::Headless {
 protected:
  void SetUp() override {
    if (const char* size = std::getenv("GAPSHOT_SCREENSHOT_SIZE"))
      std::sscanf(size, "%dx%d", &windowWidth, &windowHeight);
    // The software rasteriser spends much of a frame on the sun's shadow map and on
    // multisampling; a smaller map and single samples leave every colour checked here as it is.
    auto settings = engine::graphics::testing::hiddenWindow(windowWidth, windowHeight);
    settings.renderer.shadowMapSize = 512;
    settings.renderer.msaaSamples = 0;
    if (auto installed = engine::graphics::installGraphics(rt(), settings); !installed)
      GTEST_SKIP() << "no GL context: " << installed.error();
    graphics = rt().subsystem<engine::graphics::GraphicsSystem>();
    graphics->pointerFromWindow = false;
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    pilot = std::make_unique<Autopilot>(rt(), *pointer, 0.8f, 5);
    auto app = rt().scenes().load("App");
    ASSERT_TRUE(app) << app.error();
  }
  void TearDown() override { pilot.reset(); }

  // Plays frames with the autopilot until `done`, at most `seconds` of frames.
  template <class F>
  bool playUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / frameTime) && !done(); ++i) {
      pilot->update();
      step();
    }
    return done();
  }
  Image capture(const char* name) {
    graphics->requestCapture();
    pilot->update();
    step();
    Image image = graphics->takeCapture().value_or(Image{});
    if (const char* dir = std::getenv("GAPSHOT_SCREENSHOT_DIR")) {
      EXPECT_TRUE(
          engine::render::savePng(image, (fs::path(dir) / (std::string(name) + ".png")).string()));
    }
    return image;
  }
  // The pixel at window coordinates (origin bottom-left).
  static Rgba8 pixel(const Image& image, float x, float y) {
    return image.at(static_cast<int>(x), image.height - 1 - static_cast<int>(y));
  }
  // The colour at the middle of a named interface control.
  Rgba8 centreOf(const Image& image, const char* control) {
    const auto rect = rt().subsystem<engine::ui::UiSystem>()->screenRectOf(control);
    EXPECT_TRUE(rect) << control;
    return rect ? pixel(image, rect->x + rect->width / 2, rect->y + rect->height / 2) : Rgba8{};
  }
  // How many pixels inside a control's rectangle are near white: drawn text.
  int brightPixelsIn(const Image& image, const char* control) {
    const auto rect = rt().subsystem<engine::ui::UiSystem>()->screenRectOf(control);
    EXPECT_TRUE(rect) << control;
    if (!rect) return 0;
    int n = 0;
    for (int y = int(rect->y); y < int(rect->y + rect->height); ++y) {
      for (int x = int(rect->x); x < int(rect->x + rect->width); ++x) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        const Rgba8 c = pixel(image, float(x), float(y));
        n += c.r > 220 && c.g > 220 && c.b > 220;
      }
    }
    return n;
  }
  static int brightness(Rgba8 c) { return c.r + c.g + c.b; }

  // Esc down for a frame, then up; the autopilot sits these frames out (it would aim through
  // the popup).
  void pressEscape() {
    pointer->setKey(engine::Key::Escape, true);
    step();
    pointer->setKey(engine::Key::Escape, false);
    for (int i = 0; i < 60; ++i)
      step();
  }

  int windowWidth = 360, windowHeight = 640;
  engine::graphics::GraphicsSystem* graphics = nullptr;
  engine::ScriptedPointer* pointer = nullptr;
  std::unique_ptr<Autopilot> pilot;
};

TEST_F(Screens, MenuMatchAndResultShowWhatTheyMust) {
  // A first start opens the day's gift; the pilot collects it and closes the popup.
  ASSERT_TRUE(playUntil([&] { return pilot->atMenu() && !pilot->menuOpen("Gifts"); }, 20));
  playUntil([] { return false; }, 1);  // the popup's closing animation
  const Image menu = capture("menu");
  ASSERT_EQ(menu.width, windowWidth);
  const Rgba8 play = centreOf(menu, "Play");
  EXPECT_GT(play.g, play.r + 40) << "the green Play button";
  EXPECT_GT(brightPixelsIn(menu, "Play Text"), 50) << "its label";

  ASSERT_TRUE(playUntil([&] { return pilot->phase() == Autopilot::Phase::Playing; }, 10));
  playUntil([] { return false; }, 1);  // the hint fades in during the count-in
  const Image hint = capture("hint");
  EXPECT_GT(brightPixelsIn(hint, "HintText"), 30) << "the first match's hint";
  playUntil([] { return false; }, 7);  // the rest of the count-in, then a few shots
  const Image match = capture("match");
  EXPECT_GT(brightPixelsIn(match, "PlayerScore"), 30) << "the player's score figure";
  EXPECT_GT(brightPixelsIn(match, "AIScore"), 30) << "the opponent's score figure";
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  int pucksSeen = 0;
  for (engine::Rigidbody* body : rt().findAll<engine::Rigidbody>()) {
    if (body->sceneObject().tag() != "Puck") continue;
    const engine::Vec3 at =
        camera->worldToScreenPoint(body->transform().position() + engine::Vec3{0, 0.07f, 0});
    if (at.x < 0 || at.y < 0 || at.x >= windowWidth || at.y >= windowHeight) continue;
    const Rgba8 c = pixel(match, at.x, at.y);
    // Ivory or charcoal: grey, where the felt under them is strongly blue or red.
    pucksSeen += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 45;
  }
  EXPECT_GE(pucksSeen, 9) << "the pucks are drawn where the physics has them";

  pressEscape();
  const Image paused = capture("pause");
  EXPECT_EQ(rt().time().timeScale, 0.f) << "Esc pauses the match";
  EXPECT_GT(brightPixelsIn(paused, "Resume Text"), 30) << "the Resume button's label";
  pressEscape();
  EXPECT_GT(rt().time().timeScale, 0.f) << "Esc again resumes it";

  // The opponent stops and the player's half is cleared twice: the match is won.
  for (AIController* ai : rt().findAll<AIController>())
    ai->setEnabled(false);
  for (int round = 0; round < 2; ++round) {
    auto* level = rt().findFirst<Map::Versus::VersusLevelManager>();
    ASSERT_TRUE(level);
    ASSERT_TRUE(playUntil(
        [&] {
          auto names = level->state->currentStateMap.names();
          return level->currRound.value() == round + 1 && names.size() == 1 &&
                 names[0] == "LevelPlayState";
        },
        20));
    int i = 0;
    for (engine::Rigidbody* body : rt().findAll<engine::Rigidbody>()) {
      if (body->sceneObject().tag() != "Puck") continue;
      body->transform().setPosition({-1.8f + 0.9f * float(i % 5), 0.07f, i < 5 ? 0.9f : 1.7f});
      ++i;
    }
    playUntil([] { return false; }, 1);
  }
  ASSERT_TRUE(playUntil([&] { return pilot->phase() == Autopilot::Phase::Reading; }, 20));
  playUntil([] { return false; }, 1);  // the popup's opening animation
  const Image result = capture("result");
  EXPECT_GT(brightPixelsIn(result, "ResultText"), 50) << "the result's words";
  EXPECT_GT(brightPixelsIn(result, "Continue Text"), 30) << "the Continue button's label";
  EXPECT_GT(brightPixelsIn(result, "WinRewardCash"), 30) << "the cash the win pays";
  EXPECT_GT(brightPixelsIn(result, "RoundScoresText"), 30) << "the rounds' scores";

  ASSERT_TRUE(playUntil([&] { return pilot->atMenu(); }, 20)) << "Continue leads to the menu";
}

}  // namespace
