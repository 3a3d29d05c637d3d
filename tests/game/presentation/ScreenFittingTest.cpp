/*
 * Checks how the picture is fitted to a device: camera size, render scale, frame-rate read-out,
 * placement at screen edges and stretching to the view, along with the bounds helpers that name a
 * touched side. Case tables feed the calculations directly, and several tests then put the
 * component on an object to see it read the screen or camera and write its result back. Tests on
 * the plain fixture set whatever screen values they need, while the edge tests start from the menu
 * view's camera and may switch it to perspective.
 */
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/DebugText.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components2d/Collider2D.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ApplyRenderScale.h"
#include "game/presentation/BoundsUtility.h"
#include "game/presentation/CameraResolutionController.h"
#include "game/presentation/CameraUtility.h"
#include "game/presentation/DynamicResolution.h"
#include "game/presentation/EdgeScreen.h"
#include "game/presentation/FPSDisplay.h"
#include "game/presentation/ScaleToScreen.h"
#include "game/presentation/StretchToScreen.h"
#include "tests/game/presentation/MenuView.h"
#include "tests/support/Headless.h"

#include <cmath>

namespace {

class ScreenFitting : public testing_support::Headless {};

// The limit is inclusive: 0.6 still gets 900 and 0.61 gets 1080. The 720 x 1280 screen has an
// aspect of 0.5625, so it falls on the mobile side.
TEST_F(ScreenFitting, AspectsUpToTheMobileLimitUseTheMobileWidth) {
  Tamsel::CameraResolutionController c;
  EXPECT_EQ(c.resolutionFor(0.6f).horizontalResolution, 900);
  EXPECT_EQ(c.resolutionFor(0.61f).horizontalResolution, 1080);

  rt().screen() = {.width = 720, .height = 1280, .dpi = 320};
  auto& o = object("ui camera");
  // Kept inactive until targetCamera is set, because activation applies the fit: the size is
  // checked straight after setActive(true), without a step.
  o.setActive(false);
  auto& camera = o.addComponent<engine::Camera>();
  camera.orthographic = true;
  auto& fit = o.addComponent<Tamsel::CameraResolutionController>();
  fit.targetCamera = &camera;
  o.setActive(true);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 8);  // 900 / 0.5625 / 200
}

TEST_F(ScreenFitting, RenderScaleByMemoryKeepsTheMinimumDensity) {
  // Memory picks the scale and density can only raise it, so that dpi times scale does not drop
  // below 190. For 3000 MB the scale is 0.45: at 440 dpi that leaves 198 and stands, at 400 dpi it
  // would leave 180, so 190 / 400 = 0.475 is used. At 95 dpi the same rule goes past full size, to
  // 2.
  const struct {
    float ram, dpi, scale;
  } cases[] = {{2000, 480, 0.4f},  {3000, 440, 0.45f}, {3000, 400, 0.475f}, {4000, 480, 0.5f},
               {6000, 480, 0.65f}, {7000, 480, 0.8f},  {8000, 480, 1.f},    {8000, 95, 2.f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ApplyRenderScale::ScaleFor(c.ram, c.dpi), c.scale) << c.ram << " MB, " << c.dpi;

  rt().screen().memoryMB = 3000;
  rt().screen().dpi = 400;
  add<ApplyRenderScale>("quality");
  step();
  EXPECT_FLOAT_EQ(engine::RenderState::current().renderScale, 0.475f);
}

TEST_F(ScreenFitting, DynamicResolutionFollowsTheAverageFrameRate) {
  // The scale stays between 0.5 and 1, and the two ends differ: at 0.5 a slow frame rate causes no
  // further resize, while at 1 a fast one still counts as one.
  const struct {
    float fps, start, expected;
    int resizes;
  } cases[] = {{52, 1, 0.95f, 1},
               {25, 0.7f, 0.5f, 1},
               {25, 0.5f, 0.5f, 0},
               {57, 0.98f, 1, 1},
               {57, 1, 1, 1}};
  for (const auto& c : cases) {
    DynamicResolution d;
    d.m_widthScale = d.m_heightScale = c.start;
    d.averageFps = c.fps;
    // The counter belongs to the shared render state and runs on from case to case, so only the
    // difference is compared.
    const int before = engine::RenderState::current().bufferResizes;
    d.Adjust();
    EXPECT_FLOAT_EQ(d.m_widthScale, c.expected) << c.fps << " fps from " << c.start;
    EXPECT_FLOAT_EQ(d.m_heightScale, c.expected) << c.fps << " fps from " << c.start;
    EXPECT_EQ(engine::RenderState::current().bufferResizes - before, c.resizes) << c.fps;
  }
}

TEST_F(ScreenFitting, DynamicResolutionAveragesThirtyOneFramesThenAdjusts) {
  auto& d = add<DynamicResolution>("dynamic");
  frameTime = 1.f / 52.5f;  // counts as 52 fps
  // These frames only gather readings and leave the scale at 1. The next step works out the
  // average and adjusts in the same frame, taking the 0.05 that 52 fps costs in the table above.
  step(31);
  EXPECT_EQ(d.m_widthScale, 1);
  step();
  EXPECT_FLOAT_EQ(d.averageFps, 52);
  EXPECT_FLOAT_EQ(d.m_widthScale, 0.95f);
  EXPECT_FLOAT_EQ(engine::RenderState::current().bufferScale.x, 0.95f);
}

TEST_F(ScreenFitting, FrameRateReadOutRoundsHalvesToEven) {
  // No object or frame is needed here, since text() works from fps alone. Rounding halves upward
  // would turn 60.5 into 61; to even it stays 60, while 61.5 goes up to 62.
  FPSDisplay f;
  for (const auto& [fps, text] :
       {std::pair{59.5f, "60 fps"}, {60.5f, "60 fps"}, {61.5f, "62 fps"}}) {
    f.fps = fps;
    EXPECT_EQ(f.text(), text);
  }
  auto& shown = add<FPSDisplay>("fps");
  advance(1);
  EXPECT_NEAR(shown.fps, 60, 1e-3) << "every reading of a steady 60";
  // Each frame outlasts the 0.25 s between readings by 0.05 s. Over 20 frames that adds up to a
  // full second, and the rate must still come out as 1 / 0.3, about 3.33.
  frameTime = 0.3f;  // slower than the four readings a second
  step(20);
  EXPECT_NEAR(shown.fps, 1 / 0.3f, 1e-3);
  auto& readouts = engine::DebugText::current();
  step(1);
  EXPECT_TRUE(readouts.lines().empty()) << "hidden read-outs keep nothing";
  readouts.visible = true;
  step(1);
  ASSERT_FALSE(readouts.lines().empty());
  EXPECT_EQ(readouts.lines().back().text, shown.text());
}

// Placement and stretching in the menu's view.
class ScreenEdges : public testing_support::MenuView {};

TEST_F(ScreenEdges, EdgePlacementPutsTheNamedSideOnTheEdge) {
  using Tamsel::BoundDirection;
  using Tamsel::BoundSide;
  // The corner is the view's top right, and the opposite edges are its negatives. Half the size
  // moves the centre in or out: top on the top edge gives 8 - 0.5 = 7.5, bottom on the top edge 8
  // + 0.5 = 8.5, left side on the left edge -4.5 + 1 = -3.5. The other axis keeps its value from
  // `at`, and the local case adds the result to it: 2 + 7.5 = 9.5.
  const engine::Vec2 size{2, 1}, corner{4.5f, 8}, at{1, 2};
  const struct {
    BoundDirection direction;
    BoundSide side;
    bool local;
    engine::Vec2 expected;
  } cases[] = {
      {BoundDirection::up, BoundSide::LeftOrTop, false, {1, 7.5f}},         // top on the top edge
      {BoundDirection::left, BoundSide::LeftOrTop, false, {-3.5f, 2}},      // left side on the left
      {BoundDirection::down, BoundSide::RightOrBottom, false, {1, -7.5f}},  // bottom on the bottom
      {BoundDirection::right,
       BoundSide::RightOrBottom,
       false,
       {3.5f, 2}},                                                       // right side on the right
      {BoundDirection::up, BoundSide::RightOrBottom, false, {1, 8.5f}},  // just outside
      {BoundDirection::right, BoundSide::Middle, false, {4.5f, 2}},      // centre on the edge
      {BoundDirection::up, BoundSide::LeftOrTop, true, {1, 9.5f}},       // from its own place
      {BoundDirection::forward, BoundSide::LeftOrTop, false, {1, 2}},    // not a screen edge
      {BoundDirection::none, BoundSide::LeftOrTop, false, {1, 2}},
  };
  for (const auto& c : cases) {
    const engine::Vec2 p =
        Tamsel::EdgeScreen::Place(at, size, c.direction, c.side, c.local, corner);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << int(c.direction) << " " << int(c.side) << " " << c.local;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << int(c.direction) << " " << int(c.side) << " " << c.local;
  }

  // On an object: measured by its renderer, moved once at start with the offset, z to 0.
  auto& o = object("badge");
  o.setActive(false);
  o.transform().setPosition({1, 2, 3});
  auto& sprite = o.addComponent<engine::SpriteRenderer>();
  sprite.size = {2, 1};
  auto& edge = o.addComponent<Tamsel::EdgeScreen>();
  // The same size and edge as the table's first case, so y is 7.5 and the offset brings it to
  // 7.25.
  edge.direction = BoundDirection::up;
  edge.offset = {0, -0.25f};
  o.setActive(true);
  step();
  EXPECT_EQ(o.transform().position(), (engine::Vec3{1, 7.25f, 0}));
  o.transform().setPosition({0, 0, 0});
  step();
  EXPECT_EQ(o.transform().position(), (engine::Vec3{0, 0, 0})) << "placed once";
}

TEST_F(ScreenEdges, BackgroundsSpanTheView) {
  // A plane turned to face the camera: its z scale spans the view's height of 16.
  auto& plane = object("plane");
  // Turns the plane's z axis upright, which is why its z scale is what changes and the y size of
  // its bounds is what gets checked.
  plane.transform().setRotation(engine::Quat::euler({-90, 0, 0}));
  plane.transform().setLocalScale({1, 1, 0.5f});
  auto& mesh = plane.addComponent<engine::MeshRenderer>();
  mesh.mesh = engine::render::Primitive::Plane;
  auto& scale = plane.addComponent<ScaleToScreen>();
  scale.mainCamera = camera;
  scale.meshRenderer = &mesh;
  // A sprite's width spans the view's width of 9; its height stays.
  auto& sprite = add<engine::SpriteRenderer>("sprite");
  sprite.size = {3, 5};
  sprite.sceneObject().addComponent<StretchSpriteToScreen>();
  step();
  EXPECT_NEAR(mesh.bounds().size().y, 16, 1e-4f);
  // The view's height of 16 times the present scale of 0.5, divided by the 5 the plane measures at
  // that scale.
  EXPECT_NEAR(plane.transform().localScale().z, 1.6f, 1e-5f);  // 2 * 8 * 0.5 / 5
  EXPECT_EQ(sprite.size, (engine::Vec2{9, 5}));

  // A rectangle takes the view's width at its distance from a perspective camera (fov 60).
  camera->orthographic = false;
  auto& rect = object("strip");
  rect.setActive(false);
  // The camera stands at z -10, so the distance is 20, not 10. Half the field of view is 30
  // degrees or 0.5236 radians, which makes the view about 23.09 high and, at an aspect of 0.5625,
  // about 12.99 wide.
  rect.transform().setPosition({0, 0, 10});
  rect.addComponent<engine::ui::RectTransform>().setSizeDelta({100, 40});
  rect.addComponent<StretchRectTransformToScreen>();
  rect.setActive(true);
  const auto* stretched = rect.getComponent<engine::ui::RectTransform>();
  EXPECT_NEAR(stretched->sizeDelta().x, 2 * 20 * std::tan(0.5236f) * 0.5625f, 1e-3f);
  EXPECT_EQ(stretched->sizeDelta().y, 40);
}

TEST_F(ScreenEdges, CameraUtilityMeasuresTheViewAndKeepsPointsInside) {
  using Tamsel::Utility::CameraUtility;
  camera->orthographic = false;
  camera->fieldOfView = 60;
  // Off centre in x, so the limits must follow the camera: a helper that assumed the origin would
  // fail the left and right cases below.
  camera->transform().setPosition({1, 0, 0});
  const float height = CameraUtility::GetFrustumHeight(*camera, 10);
  EXPECT_NEAR(height, 11.547f, 1e-3f);
  EXPECT_NEAR(CameraUtility::GetFrustumWidth(*camera, 10), height * 0.5625f, 1e-4f);
  // Mind the argument order: with the camera last, the first number is a height and not a
  // distance, so 4 * 0.5625 = 2.25. The overload below takes height and aspect, 4 * 2 = 8.
  EXPECT_FLOAT_EQ(CameraUtility::GetFrustumWidth(4, *camera), 2.25f);
  EXPECT_FLOAT_EQ(CameraUtility::GetFrustumWidth(4, 2), 8);

  // At distance 10 the view runs x 1 -/+ 3.248 and y -/+ 5.774.
  const engine::Vec2 padding{0.5f, 0.25f};
  // Padding pulls the limits inward: x runs from about -1.748 to 3.748 and y to about 5.524 either
  // way. The axes are limited separately, and z passes through as 7 even though the limits are
  // measured at distance 10.
  const struct {
    engine::Vec3 pos, expected;
  } cases[] = {{{0, 0, 7}, {0, 0, 7}},                    // inside: unchanged
               {{-9, 0, 7}, {1 - 3.2476f + 0.5f, 0, 7}},  // past the left edge
               {{9, 9, 7}, {1 + 3.2476f - 0.5f, 5.7735f - 0.25f, 7}},
               {{0, -9, 7}, {0, -5.7735f + 0.25f, 7}}};
  for (const auto& c : cases) {
    const engine::Vec3 p = CameraUtility::GetSceenEdgePosition(*camera, 10, c.pos, padding);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.pos.x << ", " << c.pos.y;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.pos.x << ", " << c.pos.y;
    EXPECT_EQ(p.z, c.expected.z);
  }
}

// The side of a 2 x 2 box at (1, 1) that a contact point touched; the top and bottom bands stop
// 0.08 short of the corners.
TEST_F(ScreenFitting, BoundsUtilityNamesTheSideOfABoxTouched) {
  using Tamsel::BoundDirection2D;
  auto& box = add<engine::BoxCollider2D>("box");
  // The box covers 0 to 2 on both axes, so the top and bottom bands run from x 0.08 to 1.92: 1.9
  // is inside and 1.95 is not. The point at (2, 2.1) lies above the right side and names nothing.
  box.size = {2, 2};
  box.transform().setPosition({1, 1, 0});
  const struct {
    engine::Vec2 point;
    BoundDirection2D expected;
  } cases[] = {{{1, 2}, BoundDirection2D::up},       {{1.9f, 2}, BoundDirection2D::up},
               {{1.95f, 2}, BoundDirection2D::none}, {{1, 0}, BoundDirection2D::down},
               {{0, 1.5f}, BoundDirection2D::left},  {{2, 0.5f}, BoundDirection2D::right},
               {{2, 2.1f}, BoundDirection2D::none}};
  for (const auto& c : cases) {
    engine::Collision2D hit;
    hit.collider = &box;
    // The normal is the same in every case, so the differing answers come from the point alone.
    hit.contacts.push_back({c.point, {0, 1}});
    EXPECT_EQ(Tamsel::Utility::BoundsUtility::CheckBounds2D(hit), c.expected)
        << c.point.x << ", " << c.point.y;
  }
  engine::Collision2D none;
  none.collider = &box;
  EXPECT_EQ(Tamsel::Utility::BoundsUtility::CheckBounds2D(none), BoundDirection2D::none);
}

// The first of the other collider's axes, in the order up, down, right, left, forward, back,
// that the reversed contact normal points along closely enough.
TEST_F(ScreenFitting, BoundsUtilityNamesTheAxisANormalFollows) {
  using Tamsel::BoundDirection;
  auto& wall = add<engine::BoxCollider>("wall");
  // One over the square root of two: the reversed diagonal normal has a dot product of about 0.707
  // with both up and right. That is under 0.9 and over 0.5, so allowAngle acts as a cosine, not as
  // degrees, and a smaller value accepts more.
  const float d = 0.70710678f;
  const struct {
    engine::Vec3 normal;
    float allowAngle;
    engine::Vec3 turn;
    BoundDirection expected;
  } cases[] = {{{0, -1, 0}, 0.9f, {}, BoundDirection::up},
               {{0, 1, 0}, 0.9f, {}, BoundDirection::down},
               {{-1, 0, 0}, 0.9f, {}, BoundDirection::right},
               {{0, 0, 1}, 0.9f, {}, BoundDirection::back},
               {{-d, -d, 0}, 0.9f, {}, BoundDirection::none},
               {{-d, -d, 0}, 0.5f, {}, BoundDirection::up},         // up is tried first
               {{1, 0, 0}, 0.9f, {0, 0, 90}, BoundDirection::up}};  // the wall turned
  for (const auto& c : cases) {
    // Set for every case because they share one wall. Turned 90 degrees about z, its own up axis
    // points along world -x, which is where the reversed normal (1, 0, 0) points too.
    wall.transform().setRotation(engine::Quat::euler(c.turn));
    engine::Collision hit;
    hit.collider = &wall;
    hit.contacts.push_back({{}, c.normal, 0});
    EXPECT_EQ(Tamsel::Utility::BoundsUtility::CheckBounds(hit, c.allowAngle), c.expected)
        << c.normal.x << ", " << c.normal.y << ", " << c.normal.z << " at " << c.allowAngle;
  }
  // Even at a threshold of 0, a collision without contacts gives none.
  engine::Collision noContacts;
  noContacts.collider = &wall;
  EXPECT_EQ(Tamsel::Utility::BoundsUtility::CheckBounds(noContacts, 0), BoundDirection::none);
}

}  // namespace
