/*
 * Checks where layout puts rectangles on a 720 x 1280 screen, and how little work it does to keep
 * them right. The first tests cover anchors, pivots, nesting, canvas scale and the safe area with
 * pixel results worked out by hand. The last two make changes between frames: one counts the
 * layouts and elements each change costs, the other compares the outcome of partial layouts with a
 * full one. Pixel y grows upward from the bottom edge. A changed property shows in a screen
 * rectangle only after a layout, run directly or by a frame.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <functional>
#include <optional>

namespace engine::ui::testing {
namespace {

// Allows a thousandth of a pixel for float rounding through the nested transforms.
void expectRect(const render::Rect& got, const render::Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.width, want.width, 1e-3);
  EXPECT_NEAR(got.height, want.height, 1e-3);
}

// Inputs are in canvas units, which equal pixels here because the screen matches the canvas's
// reference resolution.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  render::Rect expected;  // pixels on the 720 x 1280 screen
};

// The size is the anchors' span of the parent plus sizeDelta, and the pivot sits at its place in
// that span plus anchoredPosition. With a margin: 720 - 20 = 700 wide and 1280 - 40 = 1240 high
// around the centre (360, 640), so the corner is (10, 20). Top-right: the pivot is at (710, 1260),
// and taking off 100 x 50 gives (610, 1210).
TEST_F(UiTest, AnchorsPivotPositionAndSizePlaceTheRectangleInItsParent) {
  const AnchorCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
      {"stretched to the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -40},
       {10, 20, 700, 1240}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {610, 1210, 100, 50}},
      {"a band across the middle",
       {0, .5f},
       {1, .5f},
       {.5f, .5f},
       {0, 0},
       {-100, 60},
       {50, 610, 620, 60}},
      {"pivot at the top-left",
       {.5f, .5f},
       {.5f, .5f},
       {0, 1},
       {0, 0},
       {100, 50},
       {360, 590, 100, 50}},
      {"stretched and moved", {0, 0}, {1, 0}, {.5f, 0}, {30, 40}, {0, 80}, {30, 40, 720, 80}},
  };
  for (const AnchorCase& c : cases) {
    RectTransform& rect = element(c.name, {}, {});
    rect.setAnchorMin(c.anchorMin);
    rect.setAnchorMax(c.anchorMax);
    rect.setPivot(c.pivot);
    rect.setAnchoredPosition(c.anchoredPosition);
    rect.setSizeDelta(c.sizeDelta);
  }
  // All cases are siblings placed by one layout, which also shows that they do not push each other
  // about.
  ui->layout();
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectRect(*ui->screenRectOf(c.name), c.expected);
  }
}

TEST_F(UiTest, ChildrenAreLaidOutInTheirParentAndFollowItsScaleAndRotation) {
  RectTransform& panel = element("panel", {}, {100, 50});
  RectTransform& inner = element("inner", {}, {}, &panel);
  inner.setAnchorMin({0, 0});
  inner.setAnchorMax({1, 1});
  // On a stretched rectangle a negative sizeDelta is a margin: 100 - 10 = 90 wide, 5 units free on
  // either side.
  inner.setSizeDelta({-10, -10});
  ui->layout();
  expectRect(inner.screenRect(), {315, 620, 90, 40});

  // Scaling works about the pivot, here the centre, so the panel grows evenly from 310..410 to
  // 260..460. The inner margin of 5 units becomes 10 pixels.
  panel.transform().setLocalScale({2, 2, 1});
  ui->layout();
  expectRect(panel.screenRect(), {260, 590, 200, 100});
  expectRect(inner.screenRect(), {270, 600, 180, 80});

  // The scale is put back first, so that the numbers below show the rotation alone.
  panel.transform().setLocalScale({1, 1, 1});
  panel.transform().setLocalRotation(Quat::euler({0, 0, 90}));
  ui->layout();
  expectRect(panel.screenRect(), {335, 590, 50, 100});
  // This point is 45 above the centre, inside only once the panel stands 100 high. The next is 45
  // to the right, inside only if it were still 100 wide.
  EXPECT_TRUE(panel.containsScreenPoint({360, 685})) << "rotated: taller than wide";
  EXPECT_FALSE(panel.containsScreenPoint({405, 640}));
}

// A match of 0 follows the width, 1 the height, and values between mix the two ratios.
struct ScaleCase {
  int width, height;
  float match;
  float expected;
};

TEST_F(UiTest, TheCanvasScalesItsReferenceResolutionToTheScreen) {
  // At 720 x 640 the width ratio is 1 and the height ratio 0.5. Halfway between is their geometric
  // mean, the square root of 0.5 or about 0.707, and not the average 0.75.
  const ScaleCase cases[] = {
      {720, 1280, 0, 1},
      {1440, 2560, 0, 2},
      {1440, 2560, 1, 2},
      {720, 640, 0, 1},
      {720, 640, 1, 0.5f},
      {720, 640, 0.5f, std::sqrt(0.5f)},
      {360, 1280, 0.5f, std::sqrt(0.5f)},
  };
  Canvas& canvas = *root->getComponent<Canvas>();
  for (const ScaleCase& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactorFor(c.width, c.height), c.expected, 1e-5)
        << c.width << "x" << c.height << " match " << c.match;
  }
  // Expand fits the whole reference into any window, portrait or landscape.
  canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
  // Expand takes the smaller ratio: for 600 x 800 that is 800 / 1280 = 0.625, not 600 / 720 =
  // 0.833. The match value is left at 0 in these cases.
  const ScaleCase expanded[] = {{360, 640, 0, 0.5f},
                                {600, 800, 0, 0.625f},
                                {960, 540, 0, 0.421875f},
                                {1920, 1080, 0, 0.84375f}};
  for (const ScaleCase& c : expanded) {
    const float scale = canvas.scaleFactorFor(c.width, c.height);
    EXPECT_NEAR(scale, c.expected, 1e-5) << c.width << "x" << c.height;
    EXPECT_LE(720 * scale, c.width + 1e-3f);
    EXPECT_LE(1280 * scale, c.height + 1e-3f);
  }
  canvas.screenMatchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
  canvas.referenceResolution = {0, 0};
  EXPECT_EQ(canvas.scaleFactorFor(720, 1280), 1) << "a broken reference does not scale";

  // Laid out on a screen twice the reference: canvas units are two pixels.
  canvas.referenceResolution = {720, 1280};
  canvas.matchWidthOrHeight = 0;
  rt().screen().width = 1440;
  rt().screen().height = 2560;
  RectTransform& corner = element("corner", {10, 20}, {100, 50});
  // With anchors and pivot at zero, position and size are simply doubled: (10, 20) gives (20, 40),
  // and 100 x 50 gives 200 x 100.
  corner.setAnchorMin({0, 0});
  corner.setAnchorMax({0, 0});
  corner.setPivot({0, 0});
  ui->layout();
  expectRect(corner.screenRect(), {20, 40, 200, 100});
}

// The component overrides the position and size the panel was given, so the odd 5 and 10 leave no
// trace in the result.
TEST_F(UiTest, ASafeAreaFitsTheScreensSafeAreaAndTheWholeScreenByDefault) {
  RectTransform& panel = element("panel", {5, 5}, {10, 10});
  with<SafeArea>(panel);
  ui->layout();
  expectRect(panel.screenRect(), {0, 0, 720, 1280});

  ui->setSafeArea(render::Rect{0, 60, 720, 1160});  // a notch above, a bar below
  ui->layout();
  expectRect(panel.screenRect(), {0, 60, 720, 1160});
  // The area is applied through the anchors, as fractions of the screen: it starts at 60 and ends
  // at 60 + 1160 = 1220 of 1280.
  EXPECT_NEAR(panel.anchorMin().y, 60.f / 1280, 1e-6);
  EXPECT_NEAR(panel.anchorMax().y, 1220.f / 1280, 1e-6);
}

}  // namespace
}  // namespace engine::ui::testing

namespace engine::ui::testing {
namespace {

// Frames lay out again only after a change layout reads, and only the canvases or subtrees it
// touches; each change shows in the next frame.
TEST_F(UiTest, LayoutRunsAgainOnlyWhenSomethingItReadsChanged) {
  RectTransform& panel = element("panel", {}, {200, 100});
  CanvasGroup& group = with<CanvasGroup>(panel);
  RectTransform& label = element("label", {}, {50, 50}, &panel);
  Slider& slider = with<Slider>(panel);
  RectTransform& fill = element("fill", {}, {}, &panel);
  fill.setAnchorMin({0, 0});
  fill.setAnchorMax({1, 1});
  // The fill has a group of its own so that the end of the test can check how nested alphas
  // combine.
  with<CanvasGroup>(fill).alpha = 0.5f;
  slider.fillRect = &fill;
  RectTransform& overlay = makeCanvas("Overlay", 1);
  Canvas& overlayCanvas = *overlay.sceneObject().getComponent<Canvas>();
  RectTransform& badge = element("badge", {}, {40, 40}, &overlay);
  // The first layout happens here, so the counts below start from a settled state.
  step();
  // As an animation writes a field: through the registry.
  auto writeField = [](RectTransform& rect, const char* name, Vec2 v) {
    *static_cast<Vec2*>(rect.type().field(name)->address(targetOf(&rect))) = v;
  };
  // Elements: the canvas, panel, label, fill (and late); the overlay and its badge.
  struct Change {
    // The changes run in order and build on each other. "A field set unchanged" repeats the
    // position the first change set, and the label stays inactive after its case, so inserting or
    // moving a case alters the counts after it.
    const char* name;
    std::function<void()> change;
    // How far the two counters should grow. Moving the panel is one layout of three elements:
    // panel, label and fill. Switching the label off lays out both canvases: canvas, panel and
    // fill, plus the overlay and its badge, make five. Adding "late" then makes six. An alpha
    // change costs none, and a slider's value only its fill.
    std::uint64_t layouts, elements;
  };
  // clang-format off
  const Change changes[] = {
      {"a rectangle's field", [&] { panel.setAnchoredPosition({10, 0}); }, 1, 3},
      {"a pose", [&] { panel.transform().setLocalScale({2, 2, 1}); }, 1, 3},
      {"a child's pose", [&] { label.transform().setLocalPosition({0, 0, 1}); }, 1, 1},
      {"a field through the registry", [&] { writeField(label, "sizeDelta", {60, 60}); }, 1, 1},
      {"a field through the registry, unchanged",
       [&] { writeField(label, "sizeDelta", label.sizeDelta()); }, 0, 0},
      {"a field set unchanged", [&] { panel.setAnchoredPosition({10, 0}); }, 0, 0},
      {"a field loaded",
       [&] { ASSERT_TRUE(panel.type().field("pivot")->load(targetOf(&panel), Json::array({0, 0}),
                                                          nullptr).ok()); }, 1, 3},
      {"a rectangle in the other canvas", [&] { badge.setAnchoredPosition({0, 30}); }, 1, 1},
      {"an activation", [&] { label.sceneObject().setActive(false); }, 2, 5},
      {"a new child", [&] { element("late", {}, {10, 10}, &panel); }, 2, 6},
      {"a canvas group", [&] { group.interactable = false; }, 1, 4},
      {"a canvas group's alpha (a fade)", [&] { group.alpha = 0.5f; }, 0, 0},
      {"a control disabled", [&] { slider.setEnabled(false); }, 2, 6},
      {"a control enabled", [&] { slider.setEnabled(true); }, 2, 6},
      {"a control's value", [&] { slider.SetValueWithoutNotify(0.5f); }, 1, 1},
      {"a canvas's scale", [&] { overlayCanvas.referenceResolution = {360, 640}; }, 1, 2},
      {"a canvas's order", [&] { overlayCanvas.sortingOrder = -1; }, 2, 6},
      {"the screen", [&] { rt().screen().width = 1080; }, 2, 6},
      {"a child moved to another canvas",
       [&] { rt().findObject("late")->transform().setParent(&badge.transform()); }, 2, 6},
  };
  // clang-format on

  for (const auto& [name, change, layouts, elements] : changes) {
    SCOPED_TRACE(name);
    const std::uint64_t before = ui->layoutCount(), elementsBefore = ui->elementsLaidOut();
    // Two idle frames show that the previous change has settled and that a layout does not itself
    // cause another.
    step();
    step();
    EXPECT_EQ(ui->layoutCount(), before) << "nothing changed";
    change();
    step();
    EXPECT_EQ(ui->layoutCount(), before + layouts);
    EXPECT_EQ(ui->elementsLaidOut(), elementsBefore + elements);
  }
  // Objects and components outside the interface come and go without a layout.
  SceneObject& board = object("board");
  Recorder& offBoard = board.addComponent<Recorder>();
  // These objects have no rectangle, so even activation, which costs two layouts inside the
  // interface, must cost nothing here.
  const std::pair<const char*, std::function<void()>> elsewhere[] = {
      {"an object without a rectangle deactivated", [&] { board.setActive(false); }},
      {"an object without a rectangle activated", [&] { board.setActive(true); }},
      {"a component outside the interface disabled", [&] { offBoard.setEnabled(false); }},
      {"an object without a rectangle made",
       [&] { object("late board").addComponent<Recorder>(); }},
  };
  for (const auto& [name, change] : elsewhere) {
    SCOPED_TRACE(name);
    const std::uint64_t before = ui->layoutCount();
    change();
    step();
    EXPECT_EQ(ui->layoutCount(), before);
  }
  Canvas& canvas = *root->getComponent<Canvas>();
  // Compares the scale kept from the last layout with one worked out afresh for the changed width.
  EXPECT_EQ(canvas.scaleFactor(), canvas.scaleFactorFor(1080, 1280)) << "the new screen";
  // The panel reports the interactable flag set on its group in the table above.
  EXPECT_FALSE(panel.groupInteractable());
  // The fade ran no layout, yet its alpha still had to reach the elements below the group.
  EXPECT_FLOAT_EQ(fill.groupAlpha(), 0.25f) << "the fade times the fill's own group";
  // The slider was set to 0.5, so the fill covers half the panel whatever the panel's own scale.
  EXPECT_NEAR(fill.screenRect().width / panel.screenRect().width, 0.5f, 1e-4);
  EXPECT_EQ(ui->canvases(), (std::vector<Canvas*>{&overlayCanvas, &canvas})) << "the new order";
  EXPECT_EQ(overlayCanvas.scaleFactor(), 3) << "1080 pixels for 360 units";
  // At 3 pixels a unit the badge is 120 wide. Its centre is at x 540 and y 640 + 30 * 3 = 730,
  // which puts the corner at (480, 670).
  expectRect(badge.screenRect(), {480, 670, 120, 120});
}

// What one frame's partial layouts (subtrees, a fade) leave is exactly what a full layout gives,
// clips, groups and the safe area included.
TEST_F(UiTest, PartialLayoutsLeaveWhatAFullLayoutWould) {
  // The tree brings together what passes from parent to child: the scroll view's clip, two nested
  // groups and the safe area, with a second canvas beside them.
  RectTransform& view = element("view", {}, {400, 400});
  with<CanvasGroup>(view).alpha = 0.8f;
  ScrollView& scroll = with<ScrollView>(view);
  RectTransform& content = element("content", {}, {400, 1000}, &view);
  scroll.content = &content;
  RectTransform& row = element("row", {0, 300}, {300, 100}, &content);
  CanvasGroup& rowGroup = with<CanvasGroup>(row);
  RectTransform& label = element("label", {20, 0}, {100, 40}, &row);
  RectTransform& safe = element("safe", {}, {});
  with<SafeArea>(safe);
  RectTransform& bar = element("bar", {0, -20}, {0, 40}, &safe);
  bar.setAnchorMin({0, 1});
  bar.setAnchorMax({1, 1});
  RectTransform& badge = element("badge", {}, {40, 40}, &makeCanvas("Overlay", 1));
  ui->setSafeArea(render::Rect{0, 60, 720, 1160});
  // Everything is laid out once in full, so the next frame has only the changes below to deal
  // with.
  step();

  // Content, row and label are nested and all change within one frame. The partial layout must
  // cope with subtrees that lie inside one another, whichever was changed first.
  content.setAnchoredPosition({0, -250});
  row.transform().setLocalRotation(Quat::euler({0, 0, 30}));
  // Inside the row's subtree, written as an animation writes.
  *static_cast<Vec2*>(label.type().field("anchoredPosition")->address(targetOf(&label))) = {30, 5};
  rowGroup.alpha = 0.5f;        // a fade beside the subtrees
  safe.setSizeDelta({50, 50});  // the safe area puts it back
  badge.setAnchoredPosition({10, 10});
  step();

  struct Laid {
    // Everything layout leaves on an element that can be read back. No clip is a state of its own,
    // hence the optional. The comparison is exact, without a tolerance: both ways must end in the
    // very same floats.
    render::Rect screen;
    std::optional<render::Rect> clip;
    float alpha;
    bool interactable, blocks;
    bool operator==(const Laid&) const = default;
  };
  RectTransform* const rects[] = {&view, &content, &row, &label, &safe, &bar, &badge};
  auto laidOut = [&] {
    std::vector<Laid> out;
    for (const RectTransform* r : rects) {
      // The clip is copied out of the pointer, so a later layout cannot alter a snapshot already
      // taken.
      const render::Rect* clip = r->clipRect();
      out.push_back({r->screenRect(), clip ? std::optional(*clip) : std::nullopt, r->groupAlpha(),
                     r->groupInteractable(), r->groupBlocksPointer()});
    }
    return out;
  };
  // This snapshot has to come before the full layout, which writes over the same elements.
  const std::vector<Laid> partial = laidOut();
  ui->layout();
  const std::vector<Laid> full = laidOut();
  for (std::size_t i = 0; i < full.size(); ++i)
    EXPECT_TRUE(partial[i] == full[i]) << rects[i]->sceneObject().name();
  // 0.8 from the view times the row's faded 0.5. Fixed values like this one keep the test from
  // passing when both layouts are wrong in the same way.
  EXPECT_FLOAT_EQ(label.groupAlpha(), 0.4f);
  // The clip set by the view has to come down through content and row to reach the label.
  EXPECT_TRUE(label.clipRect()) << "under the view";
}

}  // namespace
}  // namespace engine::ui::testing
