// Shop navigation: selecting tabs by click or by name, the tag selector's arrows with and without
// looping, the chain from a tag change to what the grid is asked to show, and pages that name
// themselves.
#include "engine/animation/AnimatorController.h"
#include "game/inventory/HorizontalTabPageContent.h"
#include "game/inventory/TabController.h"
#include "game/inventory/TagController.h"
#include "tests/game/inventory/InventoryRig.h"

namespace {

using inventory_rig::InventoryRig;
using Tamsel::Events::EventObject;

// The fixture records every request to show or hide items as text in one log, so a test can
// compare the order of all requests in a single string. Tests build tabs, selectors or pages, join
// them through event objects, and drive them with clicks or direct invocations. A selector or tab
// row is assembled on an inactive object and switched on only when its fields and links are set. A
// step then lets the components start before anything is clicked.
class Tabs : public InventoryRig {
 public:
  Tabs() {
    content().write("assets/inv/Look.json", R"({"class": "engine.AnimatorController",
      "fields": {"parameters": [{"name": "isHide", "type": "Bool"}, {"name": "isSelected", "type": "Bool"}],
      "states": [{"name": "Idle"}]}})");
    // Slot 1 is read as the tab's name and slot 2, if present, as the tag: two arguments give
    // "show Puck; ", three give "show Hat/Gold; ". An argument that is not a string is logged as
    // "?" instead of failing. Slot 0 is not logged.
    shows.OnResponse.add({&log,
                          [](void* self, const Objs& o) {
                            auto& s = *static_cast<std::string*>(self);
                            s += "show " + o.get<std::string>(1).value_or("?") +
                                 (o.size() > 2 ? "/" + o.get<std::string>(2).value_or("?") : "") +
                                 "; ";
                          },
                          {}});
    hides.OnResponse.add({&log,
                          [](void* self, const Objs& o) {
                            *static_cast<std::string*>(self) +=
                                "hide " + o.get<std::string>(1).value_or("?") + "; ";
                          },
                          {}});
  }
  engine::Animator& look(engine::SceneObject& o) {
    auto& a = o.addComponent<engine::Animator>();
    // Tabs and arrows use the same controller asset, so it declares both parameters: isHide for
    // arrows, isSelected for tabs.
    a.controller = rt().assets().get<engine::AnimatorController>("inv/Look");
    return a;
  }
  // Each call makes a new selector with its own pair of arrows, but all selectors announce changes
  // on the one tagUpdate event.
  TagController& tags(std::vector<std::string> list, bool loop) {
    auto& o = object("tags");
    o.setActive(false);
    auto& t = o.addComponent<TagController>();
    t.tags = std::move(list);
    t.showTagsInLoop = loop;
    t.LeftArrowAnim = &look(object("left"));
    t.RightArrowAnim = &look(object("right"));
    t.OnTagUpdate = &tagUpdate;
    o.setActive(true);
    return t;
  }
  // Gives left then right, so "hidden|shown" means only the right arrow can be seen.
  std::string arrows(const TagController& t) const {
    return std::string(t.LeftArrowAnim->GetBool("isHide") ? "hidden" : "shown") + "|" +
           (t.RightArrowAnim->GetBool("isHide") ? "hidden" : "shown");
  }
  EventObject& shows = event("show");
  EventObject& hides = event("hide");
  EventObject& tagUpdate = event("tagUpdate");
  std::string log;
};

TEST_F(Tabs, ATabIsSelectedByClickOrNameAndReselectingHidesThenShows) {
  auto& o = object("row");
  o.setActive(false);
  auto& c = o.addComponent<TabController>();
  auto& select = event("select");
  for (const char* name : {"Puck", "Band"}) {
    auto& tabObject = object(name);
    auto& tab = tabObject.addComponent<Tab>();
    tab.tabName = name;
    tab.tabAnim = &look(tabObject);
    // The tab announces itself on the same event the controller listens to, so a click and an
    // outside selection by name take one path.
    tab.OnTabSelected = &select;
    c.tabs.push_back(&tab);
  }
  c.defaultTab = c.tabs[0];
  c.OnShowItems = &shows;
  c.OnHideItems = &hides;
  link(c.DoSelectTab, select);
  o.setActive(true);
  step();
  EXPECT_EQ(log, "show Puck; ");
  c.tabs[1]->TabClicked();
  EXPECT_TRUE(c.tabs[1]->tabAnim->GetBool("isSelected"));
  EXPECT_FALSE(c.tabs[0]->tabAnim->GetBool("isSelected"));
  c.tabs[1]->TabClicked();
  select.Invoke(Objs{engine::Value(&c), std::string("Puck")});
  select.Invoke(Objs{engine::Value(&c), std::string("Hat")});  // no such tab
  // After the start, the first click gives "hide Puck; show Band", the second hides and shows Band
  // again, and the event gives "hide Band; show Puck". The unknown Hat adds nothing, not even a
  // hide, and Puck stays active.
  EXPECT_EQ(log, "show Puck; hide Puck; show Band; hide Band; show Band; hide Band; show Puck; ");
  EXPECT_EQ(c.activeTab.get(), c.tabs[0].get());
}

TEST_F(Tabs, ArrowsHideAtTheEndsWithoutLoopingAndWrapWithIt) {
  TagController& three = tags({"Silver", "Gold", "Diamond"}, false);
  step();
  EXPECT_EQ(arrows(three), "hidden|shown");
  three.RightArrowBtnClicked();
  EXPECT_EQ(arrows(three), "shown|shown");
  three.RightArrowBtnClicked();
  EXPECT_EQ(arrows(three), "shown|hidden");
  three.RightArrowBtnClicked();  // past the end: nothing
  EXPECT_EQ(three.GetCurrentStringTag(), "Diamond");

  // With two tags each step lands on an end, so both arrows must swap on every click.
  TagController& two = tags({"Silver", "Gold"}, false);
  step();
  two.RightArrowBtnClicked();
  two.LeftArrowBtnClicked();
  EXPECT_EQ(arrows(two), "hidden|shown");
  EXPECT_EQ(two.GetCurrentStringTag(), "Silver");

  TagController& loop = tags({"Silver", "Gold", "Diamond"}, true);
  step();
  // Left from index 0 wraps to index 2, and right from there wraps back to 0. Both arrows stay
  // shown even on the first tag.
  loop.LeftArrowBtnClicked();
  EXPECT_EQ(loop.GetCurrentStringTag(), "Diamond");
  loop.RightArrowBtnClicked();
  EXPECT_EQ(loop.GetCurrentStringTag(), "Silver");
  EXPECT_EQ(arrows(loop), "shown|shown");
}

TEST_F(Tabs, ATagChangeAsksForTheActiveTabsTypeWithTheNewTag) {
  TagController& selector = tags({"Silver", "Gold"}, false);
  auto& o = object("row");
  o.setActive(false);
  auto& c = o.addComponent<TabTagController>();
  auto& tab = object("HatTab").addComponent<TabTags>();
  tab.tabName = "Hat";
  tab.tagController = &selector;
  c.tabs.push_back(&tab);
  c.defaultTab = &tab;
  c.OnShowItems = &shows;
  // Closes the chain: the arrow click raises tagUpdate, the controller hears it and asks for the
  // active tab's name with the selector's current tag.
  link(c.DoUpdateTag, tagUpdate);
  o.setActive(true);
  step();
  selector.RightArrowBtnClicked();
  EXPECT_EQ(log, "show Hat/Silver; show Hat/Gold; ")
      << "the selector's start comes before any tab is active; the tab's start asks once";
}

TEST_F(Tabs, APageNamesItselfOnlyWhenItBecomesOrStopsBeingTheCurrentOne) {
  auto& page = add<HorizontalTabPageContent>("page");
  page.pageName = "Band";
  page.OnActive = &shows;
  page.OnDeactive = &hides;
  // The page view tells every page its state at each measuring pass, every frame of a drag.
  for (bool current : {false, false, true, true, true, false, true})
    current ? page.Active() : page.Deactive();
  // Seven calls give four entries because repeats are dropped. The very first Deactive still
  // reports, so a new page counts as neither active nor inactive.
  EXPECT_EQ(log, "hide Band; show Band; hide Band; show Band; ");
}

}  // namespace
