// Drawing a small interface into an offscreen window: order, clipping, opacity and transforms
// reach the renderer. Skipped without a GL context.
#include "engine/Engine.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/platform/RenderFixture.h"

#include <cstdlib>

namespace engine::ui {
namespace {

using render::Rgba8;

// Adds a runtime with one scene and a root canvas to the render fixture. Tests build elements with
// box(), then call frame() to draw the interface and read it back. Canvas units equal window
// pixels, so positions given to box() can be probed directly.
class UiDraw : public render::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip or failed assertion inside open() returns from open() alone, so it has to be checked
    // again before building anything on top.
    if (IsSkipped() || !renderer) return;
    registerEngineTypes(registry());
    runtime = std::make_unique<Runtime>();
    installSubsystems(*runtime);
    // The same size as the window and as each canvas's reference resolution, which keeps the
    // canvas scale at one.
    runtime->screen() = {kWidth, kHeight, 96};
    scene = &runtime->scenes().create("Draw");
    canvas = &makeCanvas("Canvas", 0);
  }
  void TearDown() override {
    // The runtime goes first, while the renderer its interface drew with still exists. The scene
    // and canvas pointers refer into it and must not be used afterwards.
    runtime.reset();
    RenderTest::TearDown();
  }

  RectTransform& makeCanvas(const std::string& name, int order) {
    SceneObject& o = scene->createObject(name);
    Canvas& c = o.addComponent<Canvas>();
    c.referenceResolution = {kWidth, kHeight};
    c.sortingOrder = order;
    return o.addComponent<RectTransform>();
  }
  // A coloured box with its lower-left corner at `at` pixels from the parent's lower-left.
  Image& box(const std::string& name, Vec2 at, Vec2 size, Color color, RectTransform* parent) {
    SceneObject& o = scene->createObject(name, &parent->transform());
    auto& rect = o.addComponent<RectTransform>();
    // With both anchors and the pivot at the lower-left corner, the anchored position is that
    // corner and the size delta is the full size: at {10, 10} with size {40, 40} the box covers 10
    // to 50.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(at);
    rect.setSizeDelta(size);
    Image& image = o.addComponent<Image>();
    image.color = color;
    return image;
  }
  // Draws the current state without advancing the runtime, so changes made between two calls must
  // show up without an update step.
  render::Image frame() {
    renderer->beginFrame(Color{0, 0, 0, 1});
    runtime->subsystem<UiSystem>()->draw(*renderer);
    renderer->endFrame();
    return renderer->readPixels();
  }

  std::unique_ptr<Runtime> runtime;
  Scene* scene = nullptr;
  RectTransform* canvas = nullptr;
};

::testing::AssertionResult near(Rgba8 got, Rgba8 want, int tolerance = 6) {
  // The channels are promoted to int before subtracting, so a difference cannot wrap around. Alpha
  // is not compared.
  const bool close = std::abs(got.r - want.r) <= tolerance &&
                     std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance;
  if (close) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
         << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

TEST_F(UiDraw, ElementsDrawInOrderWithClipsOpacityAndTransforms) {
  Image& back = box("back", {10, 10}, {40, 40}, {1, 0, 0, 1}, canvas);
  box("front", {30, 30}, {40, 40}, {0, 0, 1, 1}, canvas);  // over the back box's corner

  Image& faded = box("faded", {80, 70}, {30, 30}, {1, 1, 1, 1}, canvas);
  faded.sceneObject().addComponent<CanvasGroup>().alpha = 0.5f;

  // A 40 x 40 viewport showing part of a 100 x 100 green list.
  Image& view = box("view", {110, 10}, {40, 40}, {0, 0, 0, 1}, canvas);
  auto& scroll = view.sceneObject().addComponent<ScrollView>();
  // The list would reach from (110, 10) to (210, 110), so the probe at (130, 70) is inside the
  // list and is black purely because of the viewport's clip at y = 50.
  Image& list = box("list", {0, 0}, {100, 100}, {0, 1, 0, 1}, view.rectTransform());
  scroll.content = list.rectTransform();

  // Doubled in size about its centre: 20 x 20 becomes 40 x 40.
  Image& grown = box("grown", {10, 70}, {20, 20}, {1, 1, 0, 1}, canvas);
  // Moving the pivot to the centre changes what the position refers to, so it is set again: centre
  // (20, 80) keeps the box on 10 to 30 by 70 to 90. Doubled, it covers 0 to 40 by 60 to 100, which
  // takes in the probe at (3, 63).
  grown.rectTransform()->setPivot({0.5f, 0.5f});
  grown.rectTransform()->setAnchoredPosition({20, 80});
  grown.transform().setLocalScale({2, 2, 1});

  runtime->frame(1 / 60.f);
  render::Image f = frame();
  EXPECT_TRUE(near(pixel(f, 15, 15), {255, 0, 0}));
  EXPECT_TRUE(near(pixel(f, 40, 40), {0, 0, 255})) << "the later sibling on top";
  EXPECT_TRUE(near(pixel(f, 95, 85), {128, 128, 128}, 20)) << "half opacity over black";
  EXPECT_TRUE(near(pixel(f, 130, 30), {0, 255, 0}));
  EXPECT_TRUE(near(pixel(f, 130, 70), {0, 0, 0})) << "the list is clipped above the viewport";
  EXPECT_TRUE(near(pixel(f, 3, 63), {255, 255, 0})) << "the scaled box reaches past its own size";

  // A canvas of higher order draws over the first one.
  RectTransform& top = makeCanvas("Top", 3);
  // Covers the back box at (15, 15) but ends before (25, 25), where the new cyan shows; the front
  // box starts at 30.
  box("cover", {0, 0}, {20, 20}, {1, 1, 1, 1}, &top);
  back.color = {0, 1, 1, 1};
  f = frame();
  EXPECT_TRUE(near(pixel(f, 15, 15), {255, 255, 255}));
  EXPECT_TRUE(near(pixel(f, 25, 25), {0, 255, 255})) << "colour changes show on the next draw";
}

TEST_F(UiDraw, LabelsAndPicturesDraw) {
  SceneObject& o = scene->createObject("label", &canvas->transform());
  auto& rect = o.addComponent<RectTransform>();
  // Anchors at opposite corners and a zero size delta stretch the label over the whole canvas.
  rect.setAnchorMin({0, 0});
  rect.setAnchorMax({1, 1});
  rect.setSizeDelta({});
  Label& label = o.addComponent<Label>();
  label.text = "WWWW";
  label.fontSize = 60;
  label.alignment = TextAnchor::MiddleCenter;
  label.bestFit = true;
  label.maxSize = 200;

  Image& missing = box("missing", {0, 0}, {10, 10}, {1, 0, 1, 1}, canvas);
  missing.texture = "no/such/picture.png";  // logged, drawn as the plain colour

  // The asset database takes ownership, so the raw image can keep a plain pointer to the texture.
  Texture& checker = runtime->assets().adopt(std::make_unique<Texture>(2, 1));
  checker.setPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  SceneObject& r = scene->createObject("raw", &canvas->transform());
  auto& rawRect = r.addComponent<RectTransform>();
  // Anchors and pivot share the lower-right corner, so the picture fills columns 140 to 159: red
  // up to 150, blue after it.
  rawRect.setAnchorMin({1, 0});
  rawRect.setAnchorMax({1, 0});
  rawRect.setPivot({1, 0});
  rawRect.setSizeDelta({20, 10});
  r.addComponent<RawImage>().texture = &checker;

  const render::Image f = frame();
  int lit = 0;
  // Leaves out 20 columns on either side, since the magenta box and the red half of the picture
  // would count as lit text.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 20; x < kWidth - 20; ++x)
      lit += pixel(f, x, y).r > 128;
  EXPECT_GT(lit, 200) << "the text is drawn";
  EXPECT_TRUE(near(pixel(f, 5, 5), {255, 0, 255}));
  // Columns 143 and 157 keep away from the seam at 150, and the wide tolerance allows for
  // filtering between the two texels.
  EXPECT_TRUE(near(pixel(f, kWidth - 17, 5), {255, 0, 0}, 40));
  EXPECT_TRUE(near(pixel(f, kWidth - 3, 5), {0, 0, 255}, 40));
}

}  // namespace
}  // namespace engine::ui
