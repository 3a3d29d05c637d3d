// The carousel: the nearest view and the drift rule, ties, recycling of a looping row, the glide
// onto the centre, the saved offset, the scroll to an entry, and drags handed to an outer list.
#include "engine/ui/Image.h"
#include "game/persistence/SaveUtility.h"
#include "game/ui/HorizontalScrollRectController.h"
#include "game/ui/HorizontalScrollSnap.h"
#include "game/ui/ScrollRectEx.h"
#include "tests/engine/ui/UiFixture.h"

#include <filesystem>

namespace {

using engine::ui::RectTransform;
using Tamsel::UI::HorizontalScrollContent;
using Tamsel::UI::HorizontalScrollSnap;

// Fixture for a row whose view i sits on the centre marker when the row's x is centerX - 200 * i.
// The tests read positions back from the row and its items, so this spacing and itemDistance have
// to stay equal.
class Carousel : public engine::ui::testing::UiTest {
 public:
  // Five views 200 apart from x 0, the centre marker at `centerX`; the row starts at the saved
  // view `savedIndex` when given.
  HorizontalScrollSnap& make(bool loopable, int scrollMinDistance = 50, float centerX = 0,
                             int savedIndex = -1) {
    // The saved view has to be written before the carousel wakes, since its first placement of the
    // row comes from it. The value is stored as an int32, the type the tests load it back as.
    if (savedIndex >= 0)
      Tamsel::Utility::SaveUtility::SaveAsBinaryFormatter(std::int32_t{savedIndex}, "ItemUI");
    RectTransform& view = element("viewport", {}, {600, 300});
    center = &element("center", {centerX, 0}, {10, 10}, &view);
    row = &element("row", {}, {0, 0}, &view);
    auto& o = object("carousel");
    // All fields and items are filled in while the object is inactive; the single step after
    // activation then makes the first selection.
    o.setActive(false);
    auto& snap = o.addComponent<HorizontalScrollSnap>();
    snap.scrollPanel = row;
    snap.center = center;
    snap.itemDistance = 200;
    snap.scrollMinDistance = scrollMinDistance;
    snap.loopable = loopable;
    snap.activeScale = {1.2f, 1.2f, 1};
    for (int i = 0; i < 5; ++i) {
      RectTransform& item = element("item" + std::to_string(i), {200.f * i, 0}, {180, 180}, row);
      auto& content = with<HorizontalScrollContent>(item);
      content.rectTransform = &item;
      snap.items.push_back(&content);
    }
    o.setActive(true);
    step();
    return snap;
  }
  // Drags the row by dx over a few frames and lets go.
  void drag(HorizontalScrollSnap& snap, float dx, bool letGo = true) {
    // The row is moved directly, in five equal parts with a frame after each, so the carousel can
    // follow the selection during the drag. Without letGo it remains in the dragging state and no
    // glide moves the row before the test looks.
    snap.StartDrag();
    for (int i = 0; i < 5; ++i) {
      row->setAnchoredPosition(row->anchoredPosition() + engine::Vec2{dx / 5, 0});
      step();
    }
    if (letGo) snap.EndDrag();
  }
  float itemX(const HorizontalScrollSnap& s, int i) const {
    return s.items[i]->rectTransform->anchoredPosition().x;
  }
  RectTransform* center = nullptr;
  RectTransform* row = nullptr;

 private:
};

TEST_F(Carousel, ADragSelectsTheNearestViewAndTheReleaseGlidesItOntoTheCentre) {
  HorizontalScrollSnap& snap = make(false, 50, 0, 2);
  EXPECT_FLOAT_EQ(row->anchoredPosition().x, -400) << "the saved offset";
  EXPECT_EQ(snap.currItemIndex(), 2);
  // The row goes from -400 to -550, which puts view 2 at -150 and view 3 at +50 from the centre,
  // so view 3 is nearest.
  drag(snap, -150);
  EXPECT_EQ(snap.currItemIndex(), 3);
  advance(3);
  EXPECT_FLOAT_EQ(row->anchoredPosition().x, -600) << "the fourth view sits on the centre";
  EXPECT_FALSE(snap.enabled()) << "idle once settled";
  EXPECT_NEAR(snap.items[3]->transform().localScale().x, 1.2f, 1e-3f);
  EXPECT_NEAR(snap.items[2]->transform().localScale().x, 1.0f, 1e-3f);
  snap.SaveIndex();
  std::int32_t saved = -1;
  ASSERT_TRUE(Tamsel::Utility::SaveUtility::LoadFromBinaryFormatter("ItemUI", saved));
  EXPECT_EQ(saved, 3);
}

// At a drift of -60 view 2 is still the nearest, 60 away against 140 for view 3, but it has passed
// the limit of 50 and loses the selection. At -40 it is kept.
TEST_F(Carousel, TheLastSelectionMayDriftUpToScrollMinDistanceBeforeTheNeighbourTakesOver) {
  const struct {
    float drift;
    int selected;
  } cases[] = {{-60, 3}, {-40, 2}};
  for (const auto& k : cases) {
    restart();
    // After a restart the fixture's pointer and canvas are made again, before make() builds a new
    // row.
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    root = &makeCanvas("Canvas", 0);
    HorizontalScrollSnap& snap = make(false, 50, 0, 2);
    drag(snap, k.drift, false);
    EXPECT_EQ(snap.currItemIndex(), k.selected) << "drift " << k.drift;
  }
}

TEST_F(Carousel, TwoViewsEquallyFarFromTheCentreSelectTheLaterOne) {
  // With the marker at 100, the views at 0 and 200 are both 100 away.
  HorizontalScrollSnap& snap = make(false, 50, 100);
  EXPECT_EQ(snap.currItemIndex(), 1);
}

// The whole loop is 5 * 200 = 1000 long, so a view jumps by that much and the order is kept. View
// 4 goes from 800 to -200, which is position -1 and wraps to entry 4.
TEST_F(Carousel, ALoopingRowMovesAViewThreeStepsRightOfTheCentreToTheFarLeft) {
  HorizontalScrollSnap& snap = make(true);
  EXPECT_FLOAT_EQ(itemX(snap, 3), -400) << "600 right of the centre: jumped 1000 left";
  EXPECT_EQ(snap.items[3]->index(), 3) << "position -2 of five entries";
  EXPECT_FLOAT_EQ(itemX(snap, 4), -200);
  EXPECT_EQ(snap.items[4]->index(), 4);
  EXPECT_FLOAT_EQ(itemX(snap, 2), 400) << "two steps away stays";
}

TEST_F(Carousel, AScrollToAnEntryGlidesInAFifthOfASecondThenSettles) {
  RectTransform& view = element("scroll", {0, -400}, {400, 200});
  with<engine::ui::Image>(view);
  auto& scroll = with<engine::ui::ScrollView>(view);
  RectTransform& content = element("content", {}, {1400, 200}, &view);
  scroll.content = &content;
  scroll.vertical = false;
  HorizontalScrollSnap& snap = make(false);
  auto& controller = add<Tamsel::UI::HorizontalScrollRectController>("controller");
  controller.horizontalScrollSnap = &snap;
  controller.scrollRect = &scroll;
  step();
  // Entry 4 is the last of the five, so the glide ends at the right edge, position 1. Half of the
  // fifth of a second is checked loosely, between 0.2 and 0.8, and the next 0.12 seconds carry it
  // past the end. Only then is the scroll view enabled again and the controller switched off.
  controller.UpdateScrollRect(Objs{std::int32_t{4}});
  EXPECT_FALSE(scroll.enabled()) << "no dragging while it glides";
  advance(0.1f);
  EXPECT_GT(scroll.horizontalNormalizedPosition(), 0.2f);
  EXPECT_LT(scroll.horizontalNormalizedPosition(), 0.8f);
  advance(0.12f);
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 1);
  EXPECT_TRUE(scroll.enabled());
  EXPECT_FALSE(controller.enabled());
  EXPECT_FALSE(snap.dragging) << "the carousel only measured, at the end";
}

TEST_F(Carousel, AVerticalSwipeOnAHorizontalRowScrollsTheListAroundIt) {
  RectTransform& listView = element("list", {}, {400, 400});
  with<engine::ui::Image>(listView);
  auto& list = with<engine::ui::ScrollView>(listView);
  RectTransform& listContent = element("listContent", {}, {400, 1200}, &listView);
  list.content = &listContent;
  list.horizontal = false;
  // Inertia is off on both lists, so the content stops where the pointer left it and the exact
  // distances can be compared.
  list.inertia = false;
  RectTransform& rowView = element("rowView", {}, {400, 200}, &listContent);
  with<engine::ui::Image>(rowView);
  auto& inner = with<Tamsel::UI::ScrollRectEx>(rowView);
  RectTransform& rowContent = element("rowContent", {}, {1200, 200}, &rowView);
  inner.content = &rowContent;
  inner.vertical = false;
  inner.inertia = false;
  step();
  const float listY = listContent.anchoredPosition().y;
  press({0, 0});
  // The move is 5 across and 80 up, and the inner row does not scroll vertically, so the drag is
  // handed to the list. The choice holds for the whole drag and is cleared on release, which lets
  // the next swipe be judged anew.
  moveTo({5, 80});
  moveTo({5, 120});
  EXPECT_TRUE(inner.routeToParent);
  release();
  EXPECT_FALSE(inner.routeToParent);
  EXPECT_FLOAT_EQ(listContent.anchoredPosition().y, listY + 120) << "the list scrolled";
  EXPECT_FLOAT_EQ(rowContent.anchoredPosition().x, 0) << "the row did not";

  press({0, 120});  // the row moved up with the list
  moveTo({-100, 125});
  release();
  EXPECT_LT(rowContent.anchoredPosition().x, 0) << "a sideways swipe still scrolls the row";
}

}  // namespace
