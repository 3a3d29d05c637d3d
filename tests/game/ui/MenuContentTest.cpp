// The menu scene from content, driven through the pointer: the menus animate on real time (the
// game may be paused), Play sends the start-game request with the chosen level.
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/routing/PointerRouter.h"
#include "engine/ui/UiSystem.h"
#include "game/audio_input/SoundManager.h"
#include "game/core/EventController.h"
#include "game/core/EventObject.h"
#include "game/core/GameManager.h"
#include "game/core/ValueObjects.h"
#include "game/scenes/SelectedLevelData.h"
#include "game/ui/UIManager.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Requests : public engine::Component {
 public:
  std::vector<Objs> heard;
  void Record(const Objs& objs) { heard.push_back(objs); }
};

class MenuScene : public testing_support::Headless {
 protected:
  // Loads the menu scene on its own, frozen as while the game is paused, unless told not to.
  explicit MenuScene(bool menuOnly = true) {
    engine::registry()
        .type<Requests, engine::Component>("Test.Requests")
        .handler<&Requests::Record>("Record");
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    if (!menuOnly) return;
    rt().time().timeScale = 0;  // as while the game is paused: menus run on real time
    auto loaded = rt().scenes().load("Menu");
    EXPECT_TRUE(loaded) << loaded.error();
    ui = rt().findFirst<Tamsel::UI::UIManager>();
    advance(1);
    dismissGifts();
  }

  void click(const std::string& control) {
    tap(*pointer, control);
    advance(1);
  }
  std::string current() const { return ui->currentMenu ? ui->currentMenu->MenuName() : ""; }
  // A first start opens the day's gift over the menu; these tests look past it.
  void dismissGifts() {
    for (auto* manager : rt().findAll<Tamsel::UI::UIManager>()) {
      if (manager->currentMenu && manager->currentMenu->MenuName() == "Gifts") click("CloseGifts");
    }
  }
  engine::ScriptedPointer* pointer = nullptr;
  Tamsel::UI::UIManager* ui = nullptr;
};

// Play continues where the trophies have brought the map; an arena of the arenas page starts
// that arena.
TEST_F(MenuScene, PlayStartsTheMapsArenaAndAnArenaButtonItsOwn) {
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(current(), "Main");
  auto* startGame = rt().assets().get<Tamsel::Events::EventObject>("events/app/OnStartGame");
  auto* level = rt().assets().get<Tamsel::Map::SelectedLevelData>("map/SelectedLevel");
  auto& requests = add<Requests>("requests");
  Tamsel::Events::EventController::EventLinker(&requests, startGame, "OnResponse", "Record");

  click("Play");
  ASSERT_EQ(requests.heard.size(), 1u);
  EXPECT_EQ(requests.heard[0].object<Tamsel::Map::SelectedLevelData>(0), nullptr)
      << "no choice: the map's own position";

  rt().assets().get<Tamsel::IntObject>("match/TrophyCount")->value = 200;
  click("Arenas");
  EXPECT_EQ(current(), "Arenas");
  click("ArenaDot4");  // the carousel scrolls to the fourth arena, which 200 trophies leave locked
  advance(1);
  click("Arena4");
  EXPECT_EQ(current(), "Arenas");
  EXPECT_EQ(requests.heard.size(), 1u) << "a locked arena cannot be started";
  click("ArenaDot3");
  advance(1);
  click("Arena3");
  EXPECT_EQ(current(), "Main");
  ASSERT_EQ(requests.heard.size(), 2u);
  EXPECT_EQ(requests.heard[1].object<Tamsel::Map::SelectedLevelData>(0), level);
  EXPECT_EQ(level->localStageIndex(), 2);
}

TEST_F(MenuScene, TheSettingsPopupSwitchesSoundAndHandsBackToTheMainPage) {
  auto* sound = rt().assets().get<Tamsel::SoundManager>("audio/SoundManager");
  sound->SetSoundActiveWithoutSave(Objs{true});
  click("SettingsButton");
  EXPECT_EQ(current(), "Settings");
  click("SoundToggle");
  EXPECT_FALSE(sound->SoundActive());
  click("SettingsClose");
  EXPECT_EQ(current(), "Main");
  click("AboutButton");
  EXPECT_EQ(current(), "About");
  click("AboutBack");
  EXPECT_EQ(current(), "Main");
}

// Esc goes back from every page to the main page and closes every popup; on the main page it
// does nothing.
TEST_F(MenuScene, EscapeGoesBackFromPagesAndClosesPopups) {
  auto pressEscape = [&] {
    pointer->setKey(engine::Key::Escape, true);
    step();
    pointer->setKey(engine::Key::Escape, false);
    advance(1);
  };
  auto currentOf = [&](const std::string& menu) -> std::string {
    for (auto* manager : rt().findAll<Tamsel::UI::UIManager>()) {
      if (manager->menuMap.count(menu)) return manager->currentMenu->MenuName();
    }
    return "";
  };
  const struct {
    const char* opener;
    const char* menu;
    const char* after;
  } cases[] = {
      {"SettingsButton", "Settings", "Main"}, {"AboutButton", "About", "Main"},
      {"Arenas", "Arenas", "Main"},           {"UpgradesButton", "Upgrades", "Main"},
      {"ShopButton", "Shop", "Main"},         {"ProfileButton", "Profile", "Main"},
      {"GiftsButton", "Gifts", "Idle"},
  };
  for (const auto& c : cases) {
    click(c.opener);
    ASSERT_EQ(currentOf(c.menu), c.menu) << c.opener;
    pressEscape();
    EXPECT_EQ(currentOf(c.menu), c.after) << c.menu;
    EXPECT_EQ(current(), "Main") << c.menu;
  }
  pressEscape();
  EXPECT_EQ(current(), "Main");
}

// The arena carousel hears swipes: a long drag is one, a short one is not.
TEST_F(MenuScene, TheArenaCarouselTellsASwipeFromAShortDrag) {
  auto* swiped = rt().assets().get<Tamsel::Events::EventObject>("events/ui/OnArenasSwiped");
  ASSERT_NE(swiped, nullptr);
  auto& requests = add<Requests>("requests");
  Tamsel::Events::EventController::EventLinker(&requests, swiped, "OnResponse", "Record");
  click("Arenas");
  swipe(*pointer, "ArenaCarousel", {30, 0});
  advance(1);
  EXPECT_TRUE(requests.heard.empty()) << "shorter than the threshold";
  swipe(*pointer, "ArenaCarousel", {-120, 0});
  advance(1);
  ASSERT_EQ(requests.heard.size(), 1u);
  EXPECT_EQ(requests.heard[0].get<engine::Vec3>(1), (engine::Vec3{-1, 0, 0}));
}

// The whole road: the application brings the menu up, and an arena button starts its arena.
class MenuInTheApplication : public MenuScene {
 protected:
  MenuInTheApplication() : MenuScene(false) {}
  template <class F>
  bool runUntil(F done) {
    for (int i = 0; i < 600 && !done(); ++i)
      step();
    return done();
  }
};

TEST_F(MenuInTheApplication, AnArenaButtonStartsTheGameInItsArena) {
  auto app = rt().scenes().load("App");
  ASSERT_TRUE(app) << app.error();
  ASSERT_TRUE(runUntil([&] { return rt().findFirst<Tamsel::UI::UIManager>() != nullptr; }));
  ui = rt().findFirst<Tamsel::UI::UIManager>();
  advance(1);
  dismissGifts();
  rt().assets().get<Tamsel::IntObject>("match/TrophyCount")->value = 100;
  click("Arenas");
  click("ArenaDot2");
  advance(1);
  click("Arena2");
  auto resumed = [&] {
    const auto names = GameManager::instance()->state->currentStateMap.names();
    return names.size() == 1 && names[0] == "GameResumeState";
  };
  ASSERT_TRUE(runUntil(resumed));
  EXPECT_TRUE(rt().scenes().find("Game/Versus/Arena2"));
  EXPECT_FALSE(rt().scenes().find("Menu"));
}

}  // namespace
