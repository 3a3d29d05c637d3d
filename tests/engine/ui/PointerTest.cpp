/*
 * Moves a scripted pointer over buttons, canvases, canvas groups and a physics board, and checks
 * who receives the press, the click or the hover. Tests place elements by their offset from the
 * screen's centre and then use the fixture's press, moveTo and release, which each run one step so
 * that the interface sees one change at a time. Buttons report through their callback lists to one
 * recorder. Its list grows for the length of a test, so an expectation that repeats an earlier
 * list proves that nothing was added since.
 */
#include "engine/camera/Camera.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/components/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

using Calls = std::vector<std::string>;

class PointerRouting : public UiTest {
 public:
  // A 200 x 80 button that records its name when clicked.
  Button& button(const std::string& name, Vec2 at, RectTransform* parent = nullptr) {
    RectTransform& rect = element(name, at, {200, 80}, parent);
    with<Image>(rect);
    Button& b = with<Button>(rect);
    // OnText puts its argument in single quotes, so a button named Play is recorded as 'Play',
    // quotes included.
    b.onClick.calls.push_back(call("OnText", Value(name)));
    return b;
  }
  Calls& calls() { return recorder->calls; }
};

TEST_F(PointerRouting, AClickIsAPressAndAReleaseOverTheSameButton) {
  Button& play = button("Play", {0, 0});
  // A label over the button is no pointer target: the press reaches the button beneath.
  with<Label>(element("caption", {}, {200, 80}, play.rectTransform())).text = "Play";
  click({50, 10});
  EXPECT_EQ(calls(), Calls{"'Play'"});

  // The button spans x from -100 to 100, so 150 misses it by 50. The second attempt ends over the
  // button but began outside, and a click needs both ends.
  click({150, 10});  // beside it
  press({150, 10});
  moveTo({0, 0});
  release();  // pressed beside, released over it
  EXPECT_EQ(calls(), Calls{"'Play'"});
}

TEST_F(PointerRouting, DraggingOffTheButtonBeforeTheReleaseCancelsTheClick) {
  Button& play = button("Play", {0, 0});
  press({0, 0});
  EXPECT_TRUE(play.isPressed());
  EXPECT_EQ(play.graphic()->tint(), play.pressedColor) << "the pressed tint";
  moveTo({0, 300});
  release();
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(play.isPressed());

  // Leaving and coming back keeps the click alive: where the pointer is at the release decides,
  // not the path it took.
  press({0, 0});
  moveTo({0, 300});
  moveTo({10, 0});  // back over it before the release
  release();
  EXPECT_EQ(calls(), Calls{"'Play'"});
}

TEST_F(PointerRouting, TheTopMostControlTakesThePressAcrossCanvasesBySortOrder) {
  RectTransform& front = makeCanvas("front", 5);
  RectTransform& back = makeCanvas("back", 1);
  button("under", {0, 0}, &back);
  button("over", {0, 0}, &front);
  button("later sibling", {150, 0}, &front);  // overlaps "over" on its right half
  // "over" spans x from -100 to 100 and "later sibling" from 50 to 250. At 0 the canvas order
  // alone decides; at 90 both buttons of the front canvas are hit and the later sibling wins.
  click({0, 0});
  click({90, 0});
  // The front canvas drops from 5 to 0, beneath the back canvas at 1. The click at -90 is clear of
  // "later sibling", so it shows that the new order is used.
  front.getComponent<Canvas>()->sortingOrder = 0;
  click({-90, 0});
  EXPECT_EQ(calls(), (Calls{"'over'", "'later sibling'", "'under'"}));
  // The fixture's canvas and "front" now tie at 0, and the one made first stays first in the list.
  EXPECT_EQ(ui->canvases().front()->sceneObject().name(), "Canvas");
}

TEST_F(PointerRouting, CanvasGroupsLetThePointerThroughOrMakeControlsIgnoreIt) {
  button("below", {0, 0});
  // The panel comes after "below" and fills the screen, so its button lies on top. It has no
  // graphic of its own and so takes no press itself.
  RectTransform& panel = element("panel", {}, {720, 1280});
  Button& above = button("above", {0, 0}, &panel);
  CanvasGroup& group = with<CanvasGroup>(panel);

  group.interactable = false;
  click({0, 0});
  EXPECT_TRUE(calls().empty()) << "the press stops at the ignored button";
  // Layout is run by hand here, so the group's effect on the button and its tint can be read
  // without another frame.
  ui->layout();
  EXPECT_FALSE(above.isInteractable());
  EXPECT_EQ(above.graphic()->tint(), above.disabledColor);

  group.interactable = true;
  group.blocksPointer = false;
  click({0, 0});
  EXPECT_EQ(calls(), Calls{"'below'"}) << "the pointer passes through to the button beneath";

  // Nested groups: an inner group cannot undo what an outer one switched off.
  group.blocksPointer = true;
  // Opacities multiply down the hierarchy: 0.5 for the panel times 0.5 for the inner group gives
  // 0.25 at the button.
  group.alpha = 0.5f;
  auto& inner = with<CanvasGroup>(*above.rectTransform());
  inner.alpha = 0.5f;
  inner.interactable = true;
  group.interactable = false;
  ui->layout();
  EXPECT_FALSE(above.isInteractable());
  EXPECT_FLOAT_EQ(above.rectTransform()->groupAlpha(), 0.25f);

  above.interactable = true;
  group.interactable = true;
  // With the group switched on again, the button's own flag is all that refuses the click. The
  // group blocks the pointer once more, so "below" is not reached either.
  above.interactable = false;
  click({0, 0});
  EXPECT_EQ(calls(), Calls{"'below'"}) << "a non-interactable button takes no click";
}

TEST_F(PointerRouting, TheInterfaceRefusesPressesToTheBoardOnlyWhereItHasATarget) {
  struct Pad : Component {
    int downs = 0;
    void onPointerDown() override { ++downs; }
  };
  registry().type<Pad, Component>("Test.Pad");
  auto& cam = object("camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 10, 0});
  // Pitched by 90 degrees from a height of 10, the camera looks straight down at the board's
  // centre.
  cam.transform().setRotation(Quat::euler({90, 0, 0}));
  cam.addComponent<Camera>();
  auto& board = object("board");
  board.setActive(false);  // the collider enters the world with its size
  board.addComponent<BoxCollider>().size = {100, 0.2f, 100};
  Pad& pad = board.addComponent<Pad>();
  board.setActive(true);

  button("Play", {0, 0});
  click({0, 0});
  // The board also lies under the screen's centre, so zero means that the interface kept the
  // press.
  EXPECT_EQ(pad.downs, 0);
  EXPECT_EQ(calls(), Calls{"'Play'"});
  click({0, 300});
  EXPECT_EQ(pad.downs, 1) << "beside the button the board gets the press";
}

TEST_F(PointerRouting, AScriptedPlayerFindsAControlByName) {
  button("Play", {100, -200});
  step();
  const auto rect = ui->screenRectOf("Play");
  ASSERT_TRUE(rect);
  // The button's centre is at pixel (360 + 100, 640 - 200) = (460, 440); less half its size, (100,
  // 40), that gives the corner (360, 400).
  EXPECT_EQ(*rect, (render::Rect{360, 400, 200, 80}));
  EXPECT_FALSE(ui->screenRectOf("Missing"));
  // The rectangle is already in screen pixels, so the press goes to the pointer directly; the
  // fixture's press would add the centre offset again.
  pointer->press({rect->x + rect->width / 2, rect->y + rect->height / 2});
  step();
  release();
  EXPECT_EQ(calls(), Calls{"'Play'"});

  // Moved by a frame's update: the rectangle read after the frame is already the new one.
  struct Slide : Component {
    void onUpdate() override {
      RectTransform* rect = getComponent<RectTransform>();
      rect->setAnchoredPosition(rect->anchoredPosition() + Vec2{10, 0});
    }
  };
  registry().type<Slide, Component>("Test.Slide");
  rt().findObject("Play")->addComponent<Slide>();
  step();
  EXPECT_EQ(ui->screenRectOf("Play")->x, 370);
}

// The hovered control follows whatever comes to lie under the pointer, also while the pointer
// stands still; each change is one exit and one enter.
TEST_F(PointerRouting, HoverFollowsWhatComesUnderAStillPointer) {
  struct Hover : Component, PointerHandler {
    std::vector<std::string> seen;
    void pointerEntered(const PointerEvent&) override { seen.push_back("enter"); }
    void pointerExited(const PointerEvent&) override { seen.push_back("exit"); }
  };
  registry().type<Hover, Component>("Test.Hover");
  RectTransform& target = element("target", {0, 0}, {200, 80});
  with<Image>(target);
  Hover& hover = with<Hover>(target);
  // A canvas of order 1 puts the cover above the target, and its 400 x 400 area hides the target
  // completely while it is active.
  RectTransform& cover = element("cover", {0, 0}, {400, 400}, &makeCanvas("Over", 1));
  with<Image>(cover);
  cover.sceneObject().setActive(false);
  moveTo({0, 300});

  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> seen;
  };
  // The cases run in order on the same objects, each starting from the state the one before left
  // behind.
  const Case cases[] = {
      {"the pointer moves onto it",
       [&] {
         pointer->moveTo(pixel({0, 0}));
       },
       {"enter"}},
      {"nothing changes", [] {}, {}},
      {"it slides from under the pointer",
       [&] {
         target.setAnchoredPosition({300, 0});
       },
       {"exit"}},
      {"it slides back",
       [&] {
         target.setAnchoredPosition({0, 0});
       },
       {"enter"}},
      {"a graphic above it shown", [&] { cover.sceneObject().setActive(true); }, {"exit"}},
      {"that graphic hidden", [&] { cover.sceneObject().setActive(false); }, {"enter"}},
      {"its handler disabled", [&] { hover.setEnabled(false); }, {}},
      {"its handler enabled", [&] { hover.setEnabled(true); }, {"enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hover.seen.clear();
    c.change();
    // More than one step per case, so an enter or exit that was repeated on a still pointer would
    // show up as an extra entry.
    step(3);
    EXPECT_EQ(hover.seen, c.seen);
  }
}

TEST_F(PointerRouting, AButtonDestroyedWhilePressedIsForgotten) {
  Button& play = button("Play", {0, 0});
  press({0, 0});
  // The press is still held here, so the later release must not reach the destroyed button.
  rt().destroy(&play.sceneObject());
  step();
  release();
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(ui->screenRectOf("Play"));
}

}  // namespace
}  // namespace engine::ui::testing
