// A player who has won enough matches meets the rating popup when the menu comes back; whether
// they rate or answer later, Play starts the next match. Driven with the pointer alone.
#include "engine/routing/PointerRouter.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ValueObjects.h"
#include "game/ui/UIManager.h"
#include "tests/game/app/Application.h"

#include <memory>

namespace {

using testing_support::Application;

class RatePromptFlow : public Application {
 public:
  // The main menu's current page or popup.
  std::string menu() {
    for (auto* ui : rt().findAll<Tamsel::UI::UIManager>())
      if (ui->menuMap.contains("Main") && ui->currentMenu) return ui->currentMenu->MenuName();
    return "";
  }
  // Presses and releases the middle of a named control, as a finger would; false when the
  // control is nowhere on screen.
  bool tap(const std::string& control) {
    const auto rect = rt().subsystem<engine::ui::UiSystem>()->screenRectOf(control);
    if (!rect) return false;
    pointer->press({rect->x + rect->width / 2, rect->y + rect->height / 2});
    step();
    pointer->release();
    for (int i = 0; i < 60; ++i)  // the menus' animations play out
      step();
    return true;
  }
  engine::ScriptedPointer* pointer = nullptr;
};

TEST_F(RatePromptFlow, PlayStartsAMatchAfterThePopupIsAnswered) {
  for (const char* answer : {"RateLater", "RateUs"}) {
    SCOPED_TRACE(answer);
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    // Three matches won: the popup opens with the menu.
    rt().assets().get<Tamsel::IntObject>("services/WonMatches")->value = 3;
    rt().assets().get<Tamsel::BoolObject>("services/RatePromptShown")->value = false;
    boot();
    ASSERT_TRUE(runUntil([&] { return menu() == "Rate"; }, 2)) << "the popup opens: " << menu();
    for (int i = 0; i < 60; ++i)
      step();
    ASSERT_TRUE(tap("CloseGifts"));  // the day's gifts open over everything
    ASSERT_TRUE(tap(answer));
    EXPECT_EQ(menu(), "Main");
    ASSERT_TRUE(tap("Play"));
    EXPECT_TRUE(runUntil([&] { return !stage().empty(); }, 10)) << "a match loads";
    restart();
  }
}

}  // namespace
