/*
 * Checks how a UIManager switches between pages and popups, judged by the animator triggers each
 * panel receives, the open and close events and currentMenu. The panels come from MenuRig, whose
 * triggers() both reads and consumes: it steps four frames, returns what one panel got and resets
 * that panel to idle. Tests therefore drain the triggers of their setup before making the request
 * they want to examine. The later tests turn to faulty menu lists, the first-launch record in the
 * data folder and a request made before the manager has started.
 */
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/MenuRig.h"

#include <vector>

namespace {

using namespace Tamsel::UI;
using Set = std::set<std::string>;
namespace fs = std::filesystem;

class HeardNames : public engine::Component {
 public:
  std::vector<std::string> names;
  // The menu events carry the menu's name as first argument. Anything that is not a string is
  // noted as "?", so a wrong argument shows up in the comparison instead of being lost.
  void Record(const Objs& objs) { names.push_back(objs.get<std::string>(0).value_or("?")); }
};

class Menus : public ui_test::MenuRig {
 protected:
  Menus() {
    engine::registry()
        .type<HeardNames, engine::Component>("Test.Heard")
        .handler<&HeardNames::Record>("Record");
  }

  // A manager over `entries`, started (its start runs before the first frame).
  UIManager& manager(std::vector<MenuMap> entries, bool firstTimeLoad = false) {
    auto& o = object("UI");
    // The list and the flag must be in place before the manager wakes, so the object is activated
    // only after both are set.
    o.setActive(false);
    auto& m = o.addComponent<UIManager>();
    m.menus = std::move(entries);
    m.doFirstTimeLoad = firstTimeLoad;
    o.setActive(true);
    step();
    return m;
  }
  // The menu itself is the source of the event here, not an event asset, and the event is picked
  // by its name.
  HeardNames& listen(engine::Object& menu, const std::string& event) {
    auto& h = add<HeardNames>("heard" + event);
    Tamsel::Events::EventController::EventLinker(&h, &menu, event, "Record");
    return h;
  }
};

TEST_F(Menus, PagesReplaceEachOtherAndPopupsHandBackToThePageUnderneath) {
  auto& main = menu<UIPageMenu>("Main");
  auto& shop = menu<UIPageMenu>("Shop", TransitionTypes::Flow);
  auto& settings = menu<UIPopupMenu>("Settings", TransitionTypes::Popup);
  HeardNames& mainClosed = listen(main, "OnCloseEvent");
  HeardNames& shopOpened = listen(shop, "OnOpenEvent");
  // Each entry gives the menu, whether it is the start menu and whether it is the first-launch
  // menu.
  UIManager& ui = manager({{&main, true, false}, {&shop, false, false}, {&settings, false, false}});
  EXPECT_EQ(triggers(main), Set{"Default IN"});
  EXPECT_EQ(ui.currentMenu.get(), &main);

  ui.OpenMenu("Shop");
  EXPECT_EQ(triggers(main), Set{"Default OUT"});
  // The frames stepped for main ran shop's recorder too, but it stays in the state its trigger led
  // to until it is read.
  EXPECT_EQ(triggers(shop), Set{"Flow IN"}) << "a default transition of Flow";
  EXPECT_EQ(mainClosed.names, std::vector<std::string>{"Main"});
  EXPECT_EQ(shopOpened.names, std::vector<std::string>{"Shop"});

  ui.OpenMenu("Settings");
  EXPECT_EQ(triggers(shop), Set{}) << "the page stays open under a popup";
  EXPECT_EQ(triggers(settings), Set{"Popup IN"});
  // The popup keeps the page it opened over. Going back to that page closes just the popup, while
  // leaving for another page closes this one as well, as the next test shows.
  EXPECT_EQ(settings._parent.get(), &shop);

  ui.OpenMenu("Shop");
  EXPECT_EQ(triggers(settings), Set{"Popup OUT"});
  EXPECT_EQ(triggers(shop), Set{}) << "the page underneath is showing already";
  EXPECT_EQ(ui.currentMenu.get(), &shop);
  EXPECT_TRUE(shop.isActive);

  ui.OpenMenu("Shop");
  EXPECT_EQ(triggers(shop), Set{}) << "the open current page is left alone";
  // Still a single event: neither the return from the popup nor the request for the current page
  // counts as opening Shop again.
  EXPECT_EQ(shopOpened.names.size(), 1u);
}

TEST_F(Menus, APopupLeftForAnotherPageTakesThePageUnderneathAlong) {
  auto& main = menu<UIPageMenu>("Main");
  auto& upgrades = menu<UIPageMenu>("Upgrades");
  auto& rate = menu<UIPopupMenu>("Rate", TransitionTypes::Popup);
  UIManager& ui = manager({{&main, true, false}, {&upgrades, false, false}, {&rate, false, false}});
  ui.OpenMenu("Upgrades");
  ui.OpenMenu("Rate");
  triggers(main);
  triggers(upgrades);
  ui.OpenMenu("Main");
  // This panel was not drained, yet "Popup IN" is absent: the frames stepped for the other two had
  // already used up that trigger, and the first step here moves it on to "Popup OUT".
  EXPECT_EQ(triggers(rate), Set{"Popup OUT"});
  EXPECT_EQ(triggers(upgrades), Set{"Default OUT"}) << "the page underneath closes";
  EXPECT_EQ(triggers(main), Set{"Default IN"});
  EXPECT_EQ(ui.currentMenu.get(), &main);
  EXPECT_TRUE(main.isActive);
  EXPECT_FALSE(upgrades.isActive);
}

TEST_F(Menus, APopupOverNothingClosesAndOpensAgainWhenRequestedItself) {
  auto& popup = menu<UIPopupMenu>("Gift");
  auto& main = menu<UIPageMenu>("Main");
  UIManager& ui = manager({{&popup, true, false}, {&main, false, false}});
  triggers(popup);
  ui.OpenMenu("Gift");
  // One request sends both triggers and the recorder takes one per frame. A set has no order, so
  // this checks that both arrived, not which came first.
  EXPECT_EQ(triggers(popup), (Set{"Default OUT", "Default IN"}));
  ui.OpenMenu("Main");
  EXPECT_EQ(triggers(popup), Set{"Default OUT"});
  EXPECT_EQ(triggers(main), Set{"Default IN"});
}

TEST_F(Menus, AChosenTransitionStaysOnTheMenuForItsLaterSwitches) {
  auto& main = menu<UIPageMenu>("Main");
  auto& shop = menu<UIPageMenu>("Shop");
  UIManager& ui = manager({{&main, true, false}, {&shop, false, false}});
  triggers(main);
  ui.OpenMenuWithFadeTransition("Shop");
  EXPECT_EQ(triggers(shop), Set{"Fade IN"});
  ui.OpenMenu("Main");
  EXPECT_EQ(triggers(shop), Set{"Fade OUT"});
  ui.OpenMenu("Shop");
  EXPECT_EQ(triggers(shop), Set{"Fade IN"});
  // Main has been through three switches without being read, and its recorder shows just the
  // latest. It still uses Default, as the Fade choice was stored on Shop alone.
  EXPECT_EQ(triggers(main), Set{"Default OUT"});
}

TEST_F(Menus, BadRequestsChangeNothing) {
  auto& main = menu<UIPageMenu>("Main");
  UIManager& ui = manager({{&main, true, false}});
  triggers(main);
  ui.OpenMenu("Nowhere");
  ui.OpenMenu(Objs{std::int32_t{3}});
  ui.OpenMenuWithFlowTransition("Nowhere");
  EXPECT_EQ(triggers(main), Set{});
  EXPECT_EQ(ui.currentMenu.get(), &main);
  // The failed Flow request must not leave its transition on the menu that stays open.
  EXPECT_EQ(main.openParameter, "Default IN");
}

TEST_F(Menus, AFaultyMenuListStopsTheStartAndWithoutAStartMenuNothingOpens) {
  auto& a = menu<UIPageMenu>("Twin");
  auto& b = menu<UIPageMenu>("Twin");
  UIManager& twins = manager({{&a, true, false}, {&b, false, false}});
  EXPECT_FALSE(a.isActive);
  // Both menus are called "Twin" and the map is keyed by name, so only one entry fits. The start
  // then stops before opening anything, although the first twin is marked as start menu.
  EXPECT_EQ(twins.menuMap.size(), 1u);
  EXPECT_EQ(triggers(a), Set{});

  auto& c = menu<UIPageMenu>("Lone");
  UIManager& none = manager({{&c, false, false}});
  EXPECT_EQ(none.currentMenu.get(), nullptr);
  EXPECT_FALSE(fs::exists(dataDir() / "menuMapInfo.dat"));
}

TEST_F(Menus, TheFirstLaunchMenuOpensOnceAndTheFlagRecordIsWritten) {
  struct Case {
    bool firstTimeLoad, hasFirstEntry;
    const char* opensFirst;
    bool writesFlag;
  } cases[] = {
      {true, true, "Intro", true},
      {true, false, "Main", true},
      {false, true, "Main", false},
  };
  for (const Case& c : cases) {
    // With the folder wiped, the first pass of the inner loop is a first launch. The second pass
    // keeps the folder and must open "Main" in every case.
    fs::remove_all(dataDir());
    for (const char* expected : {c.opensFirst, "Main"}) {
      restart();
      // The recorder lives in the runtime's asset database, so a restarted runtime needs a new one
      // before menu() hands it out.
      recorder = &ui_test::triggerRecorder(rt().assets());
      auto& intro = menu<UIPageMenu>("Intro");
      auto& early = menu<UIPageMenu>("Early");
      auto& main = menu<UIPageMenu>("Main");
      // Of two start marks the later one counts.
      UIManager& ui =
          manager({{&intro, false, c.hasFirstEntry}, {&early, true, false}, {&main, true, false}},
                  c.firstTimeLoad);
      ASSERT_TRUE(ui.currentMenu);
      EXPECT_EQ(ui.currentMenu->MenuName(), expected) << c.firstTimeLoad << c.hasFirstEntry;
      EXPECT_TRUE(ui.currentMenu->isActive);
    }
    // The record follows doFirstTimeLoad alone: the second case writes it without a first-launch
    // entry, the third has such an entry and writes none.
    EXPECT_EQ(fs::exists(dataDir() / "menuMapInfo.dat"), c.writesFlag);
  }
}

}  // namespace

namespace {

TEST_F(Menus, AMenuAskedForBeforeTheStartOpensInsteadOfTheStartMenu) {
  auto& idle = menu<UIPageMenu>("Idle");
  auto& gifts = menu<UIPopupMenu>("Gifts", TransitionTypes::Popup);
  // Built by hand because manager() steps a frame, which would run the start before the request
  // could be made.
  auto& o = object("UI");
  o.setActive(false);
  auto& ui = o.addComponent<UIManager>();
  ui.menus = {{&idle, true, false}, {&gifts, false, false}};
  o.setActive(true);
  ui.OpenMenu("Gifts");  // as a component created with the scene asks, before any start
  step();
  EXPECT_EQ(ui.currentMenu.get(), &gifts);
  EXPECT_EQ(triggers(gifts), Set{"Popup IN"});
  // The start menu is not opened first and then covered; it receives no trigger at all.
  EXPECT_EQ(triggers(idle), Set{});
}

}  // namespace
