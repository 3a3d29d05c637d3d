#include "engine/camera/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/platform/GraphicsFixture.h"

#include <cmath>
#include <cstdlib>

namespace engine::graphics::testing {
namespace {

int brightness(render::Rgba8 c) {
  return c.r + c.g + c.b;
}

// The board scene with the arena's look: every puck shows where the camera puts it, the player's
// ivory and the AI's charcoal against the felt, with the felt of each half in its own colour.
TEST_F(GraphicsTest, BoardSceneShowsEveryPuck) {
  auto board = rt().scenes().load("Board");
  ASSERT_TRUE(board) << board.error();
  ASSERT_TRUE(instantiate("ArenaLook", *board.value()));
  advance(1);
  const render::Image image = frame();
  ASSERT_EQ(image.width, kWidth);
  if (const char* path = std::getenv("GAPSHOT_SCREENSHOT")) {
    EXPECT_TRUE(render::savePng(image, path));
  }

  Camera* camera = Camera::main();
  ASSERT_TRUE(camera);
  int pucks = 0;
  for (int i = 0; i < 10; ++i) {
    SceneObject* puck = rt().findObject("Puck" + std::to_string(i));
    ASSERT_TRUE(puck);
    const Vec3 at = camera->worldToScreenPoint(puck->transform().position() + Vec3{0, 0.07f, 0});
    ASSERT_GT(at.z, 0);
    const render::Rgba8 c = pixel(image, {at.x, at.y});
    if (i < 5) {
      EXPECT_GT(brightness(c), 450) << "player's puck " << i << " at " << at.x << ", " << at.y;
    } else {
      EXPECT_LT(brightness(c), 300) << "AI's puck " << i << " at " << at.x << ", " << at.y;
      EXPECT_LT(std::abs(int(c.r) - int(c.b)), 40) << "AI's puck " << i << ": grey, not felt";
    }
    ++pucks;
  }
  EXPECT_EQ(pucks, 10);

  // Between the pucks: the felt, blue on the player's half (near), red on the AI's (far).
  const Vec3 nearFelt = camera->worldToScreenPoint({-1.8f, 0, -3.0f});
  const Vec3 farFelt = camera->worldToScreenPoint({-1.8f, 0, 3.0f});
  const render::Rgba8 blue = pixel(image, {nearFelt.x, nearFelt.y});
  const render::Rgba8 red = pixel(image, {farFelt.x, farFelt.y});
  EXPECT_GT(blue.b, blue.r + 40);
  EXPECT_GT(red.r, red.b + 40);
}

class DrawTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    if (!graphics) return;
    SceneObject& eye = object("camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 0, -5});
    eye.addComponent<Camera>();
    RenderSettings& sky = object("sky").addComponent<RenderSettings>();
    sky.skyTop = sky.skyBottom = {0, 0, 0, 1};
    object("sun").addComponent<Light>().shadows = false;
    material = &rt().assets().create<Material>("red");
    material->unlit = true;
    material->baseColor = {1, 0, 0, 1};
    box = &add<MeshRenderer>("box");
    box->setMaterial(material);
  }

  render::Rgba8 centre() { return pixel(frame(), {kWidth / 2.f, kHeight / 2.f}); }

  Material* material = nullptr;
  MeshRenderer* box = nullptr;
};

// Only live renderers draw: disabling the component, deactivating its object and destroying it
// each take the box out of the picture; enabling brings it back.
TEST_F(DrawTest, OnlyLiveRenderersDraw) {
  const render::Rgba8 red{255, 0, 0, 255}, black{0, 0, 0, 255};
  EXPECT_EQ(centre(), red);
  box->setEnabled(false);
  EXPECT_EQ(centre(), black);
  box->setEnabled(true);
  EXPECT_EQ(centre(), red);
  box->sceneObject().setActive(false);
  EXPECT_EQ(centre(), black);
  box->sceneObject().setActive(true);
  EXPECT_EQ(centre(), red);
  rt().destroy(&box->sceneObject());
  EXPECT_EQ(centre(), black);
}

// A renderer's own material shows its own colour; the other renderer keeps the shared one.
TEST_F(DrawTest, OwnMaterialRecoloursOneRenderer) {
  box->transform().setPosition({-1, 0, 0});
  MeshRenderer& other = add<MeshRenderer>("other");
  other.setMaterial(material);
  other.transform().setPosition({1, 0, 0});
  box->material()->SetColor("_BaseColor", {0, 1, 0, 1});
  const render::Image image = frame();
  const Camera* camera = Camera::main();
  const Vec3 left = camera->worldToScreenPoint({-1, 0, 0});
  const Vec3 right = camera->worldToScreenPoint({1, 0, 0});
  EXPECT_EQ(pixel(image, {left.x, left.y}), (render::Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(pixel(image, {right.x, right.y}), (render::Rgba8{255, 0, 0, 255}));
}

// A texture that cannot be read is reported and drawn as plain white, so the colour shows.
TEST_F(DrawTest, MissingTextureDrawsAsWhite) {
  material->SetTexture("_MainTex", "no/such/picture.png");
  EXPECT_EQ(centre(), (render::Rgba8{255, 0, 0, 255}));
}

// Interface passes draw over the scene, in the order they were added.
TEST_F(DrawTest, InterfacePassesDrawInOrderOverTheScene) {
  graphics->addInterfacePass([](render::Renderer& r) {
    r.drawRect({0, 0, float(kWidth), float(kHeight)}, {0, 0, 1, 1});
  });
  graphics->addInterfacePass([](render::Renderer& r) {
    r.drawRect({0, 0, kWidth / 2.f, float(kHeight)}, {1, 1, 1, 1});
  });
  const render::Image image = frame();
  EXPECT_EQ(pixel(image, {kWidth / 4.f, kHeight / 2.f}), (render::Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(pixel(image, {kWidth * 0.75f, kHeight / 2.f}), (render::Rgba8{0, 0, 255, 255}));
}

// The frame-time overlay draws in the top-left corner while it is shown.
TEST_F(DrawTest, FrameTimeOverlayWhenShown) {
  box->setEnabled(false);
  const render::Rgba8 black{0, 0, 0, 255};
  const Vec2 corner{20, kHeight - 20.f};
  EXPECT_EQ(pixel(frame(), corner), black);
  graphics->overlayVisible = true;
  step();  // ImGui places its windows on the frame after their first
  EXPECT_NE(pixel(frame(), corner), black);
}

// The window's size is the runtime's screen, so pointer rays and the picture agree.
TEST_F(DrawTest, ScreenIsTheWindowSize) {
  step();
  EXPECT_EQ(rt().screen().width, graphics->window().pixelWidth());
  EXPECT_EQ(rt().screen().height, graphics->window().pixelHeight());
}

// The light table darkens a lit surface through its renderer's index; a stale index past the
// table's end draws as if unlit by baked light.
TEST_F(DrawTest, BakedLightMultipliesIntoTheLiveLight) {
  material->unlit = false;
  material->baseColor = {0.6f, 0.6f, 0.6f, 1};
  box->transform().setLocalScale({3, 3, 0.1f});
  const render::Rgba8 lit = centre();
  // The night arena's light is violet: it takes most of the green out.
  RenderState::current().lightmaps = {{"textures/lightmaps/Arena4_PlayerFelt.png", ""}};
  box->lightmapIndex = 0;
  const render::Rgba8 baked = centre();
  EXPECT_LT(baked.g + 30, lit.g);
  EXPECT_GT(baked.b, baked.g + 20);
  box->lightmapIndex = 3;
  EXPECT_EQ(centre().g, lit.g);
}

TEST_F(DrawTest, SkyMaterialReplacesTheSkyColours) {
  box->setEnabled(false);
  Material& sky = rt().assets().create<Material>("sky");
  sky.baseColor = sky.emissionColor = {0, 0.8f, 0, 1};
  rt().findFirst<RenderSettings>()->skybox = &sky;
  const render::Rgba8 c = centre();
  EXPECT_GT(c.g, 150);
  EXPECT_LT(c.r + c.b, 30);
}

// A sprite covers its drawn size, not the unit quad: inside its 2 x 1 rectangle it shows its
// colour, just outside it the black sky.
TEST_F(DrawTest, ASpriteFillsItsDrawnSize) {
  if (!graphics) GTEST_SKIP();
  box->setEnabled(false);
  SpriteRenderer& sprite = add<SpriteRenderer>("sprite");
  sprite.setMaterial(material);
  sprite.size = {2, 1};
  Camera* camera = Camera::main();
  camera->orthographic = true;
  const render::Image image = frame();
  const auto at = [&](Vec3 world) {
    const Vec3 p = camera->worldToScreenPoint(world);
    return pixel(image, {p.x, p.y});
  };
  for (const Vec3 inside : {Vec3{0.9f, 0, 0}, Vec3{-0.9f, 0.4f, 0}})
    EXPECT_GT(at(inside).r, 200) << inside.x << ", " << inside.y;
  for (const Vec3 outside : {Vec3{1.1f, 0, 0}, Vec3{0, 0.6f, 0}})
    EXPECT_LT(at(outside).r, 40) << outside.x << ", " << outside.y;
}

// An interface panel covers the whole screen: only a line marked to draw over the interface shows
// on it, with the scene's camera.
TEST_F(DrawTest, OnlyLinesMarkedOverTheInterfaceShowOverIt) {
  if (!graphics) GTEST_SKIP();
  box->setEnabled(false);
  graphics->addInterfacePass([](render::Renderer& r) {
    r.drawRect({0, 0, float(kWidth), float(kHeight)}, {0, 0, 1, 1});
  });
  LineRenderer& line = add<LineRenderer>("line");
  line.positions = {{-1, 0, 0}, {1, 0, 0}};
  line.width = 0.3f;
  for (const bool over : {false, true}) {
    line.overInterface = over;
    const render::Rgba8 c = centre();
    EXPECT_EQ(c.r > 200, over) << "over the interface: " << over;
    EXPECT_GT(c.b, 200) << "the panel or the white line";
  }
}

// A world-space canvas 3 x 2 units wide lies in its object's plane 7 units in front of the
// camera: its picture shows around the nearer box, which hides it in the middle, ends at the
// canvas's own edges and takes no pointer.
TEST_F(DrawTest, WorldSpaceCanvasDrawsInItsPlaneAmongTheSceneAndTakesNoPointer) {
  if (!graphics) GTEST_SKIP();
  SceneObject& banner = object("banner");
  banner.transform().setPosition({0, 0, 2});
  auto& root = banner.addComponent<ui::RectTransform>();
  root.setSizeDelta({3, 2});
  banner.addComponent<ui::Canvas>().renderMode = ui::Canvas::RenderMode::WorldSpace;
  SceneObject& strip = object("strip", &banner.transform());
  auto& stripRect = strip.addComponent<ui::RectTransform>();
  stripRect.setAnchorMin({0, 0});
  stripRect.setAnchorMax({1, 1});
  stripRect.setSizeDelta({});
  strip.addComponent<ui::Image>().color = {0, 1, 0, 1};

  const render::Image image = frame();
  const Camera* camera = Camera::main();
  const auto screenOf = [&](Vec3 world) {
    const Vec3 p = camera->worldToScreenPoint(world);
    return Vec2{p.x, p.y};
  };
  EXPECT_EQ(pixel(image, screenOf({0, 0, 0})), (render::Rgba8{255, 0, 0, 255})) << "the box";
  EXPECT_EQ(pixel(image, screenOf({1.3f, 0.8f, 2})), (render::Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(pixel(image, screenOf({1.7f, 0, 2})), (render::Rgba8{0, 0, 0, 255})) << "past its edge";
  EXPECT_EQ(root.size(), (Vec2{3, 2})) << "its own size, not the screen's";
  EXPECT_EQ(rt().subsystem<ui::UiSystem>()->hitTest(screenOf({1.3f, 0.8f, 2})), nullptr);
}

}  // namespace
}  // namespace engine::graphics::testing
