#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

// A 400 x 400 view at the screen's centre over a 400 x 1000 list whose top starts at the view's
// top; a button sits in the list's top row.
class ScrollTest : public UiTest {
 public:
  ScrollTest() {
    RectTransform& view = element("view", {}, {400, 400});
    with<Image>(view);
    scroll = &with<ScrollView>(view);
    content = &element("content", {}, {0, 1000}, &view);
    content->setAnchorMin({0, 1});
    content->setAnchorMax({1, 1});
    content->setPivot({0.5f, 1});
    scroll->content = content;
    scroll->horizontal = false;
    RectTransform& row = element("row", {0, -50}, {400, 100}, content);
    row.setAnchorMin({0.5f, 1});
    row.setAnchorMax({0.5f, 1});
    with<Image>(row);
    with<Button>(row).onClick.calls = {call("Clicked")};
    // Far down the list, under the screen area below the view.
    RectTransform& hidden = element("hidden", {0, -700}, {400, 100}, content);
    hidden.setAnchorMin({0.5f, 1});
    hidden.setAnchorMax({0.5f, 1});
    with<Image>(hidden);
    step();
  }
  float y() const { return content->anchoredPosition().y; }
  ScrollView* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndTakesThePressFromTheButton) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the top is showing";
  press({0, 150});  // on the button
  moveTo({40, 200});
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_FLOAT_EQ(y(), 50) << "the content follows the finger from the press";
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0) << "not scrollable horizontally";
  scroll->inertia = false;
  release();
  EXPECT_TRUE(recorder->calls.empty()) << "a drag is no click";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 50.f / 600, 1e-5);

  click({0, 170});  // the button has moved up by 50
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"clicked"});
  advance(1);
  EXPECT_FLOAT_EQ(y(), 50) << "without inertia the content stays where it was left";
}

TEST_F(ScrollTest, ReleasedWithSpeedTheContentGlidesToTheEndAndStopsThere) {
  press({0, 0});
  moveTo({0, 100});
  moveTo({0, 200});
  release();
  const float released = y();
  step(3);
  EXPECT_GT(y(), released) << "inertia carries it on";
  advance(6);
  EXPECT_NEAR(y(), 600, 0.5f) << "stopped at the bottom of the list";
  EXPECT_EQ(scroll->velocity(), Vec2{});
}

TEST_F(ScrollTest, PastTheEdgeTheContentStretchesElasticallyOrIsClamped) {
  press({0, 0});
  moveTo({0, -200});  // pulling the top of the list down, away from the view's top
  EXPECT_LT(y(), 0);
  EXPECT_GT(y(), -200) << "resisted";
  const float stretched = y();
  moveTo({0, -400});
  EXPECT_LT(y(), stretched) << "pulled further, it stretches further";
  release();
  advance(1);
  EXPECT_NEAR(y(), 0, 0.5f) << "sprung back to the top";

  scroll->movementType = MovementType::Clamped;
  press({0, 0});
  moveTo({0, -200});
  EXPECT_FLOAT_EQ(y(), 0);
  moveTo({0, 900});
  EXPECT_FLOAT_EQ(y(), 600);
  release();
}

TEST_F(ScrollTest, EveryDragHandlerOnTheDraggedObjectIsTold) {
  auto& trigger = with<EventTrigger>(*scroll->viewRect());
  trigger.onBeginDrag.calls = {call("OnText", Value("begin"))};
  trigger.onEndDrag.calls = {call("OnText", Value("end"))};
  scroll->inertia = false;
  press({0, 150});  // on the button in the list
  moveTo({0, 200});
  moveTo({0, 220});
  release();
  EXPECT_FLOAT_EQ(y(), 70) << "the scroll view moved";
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"'begin'", "'end'"}));
}

TEST_F(ScrollTest, TheViewportClipsWhatThePointerCanHit) {
  // "hidden" covers y from -550 to -450 below the view's centre, outside the 400 x 400 view.
  EXPECT_EQ(ui->hitTest(pixel({0, -500})), nullptr);
  const render::Rect* clip = content->clipRect();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(*clip, (render::Rect{160, 440, 400, 400}));

  scroll->setVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 600);
  step();
  Graphic* hit = ui->hitTest(pixel({0, 100}));
  ASSERT_NE(hit, nullptr) << "scrolled into view";
  EXPECT_EQ(hit->sceneObject().name(), "hidden");
}

}  // namespace
}  // namespace engine::ui::testing
