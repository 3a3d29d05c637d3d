// The match's interface templates as the arenas place them: the overlay follows the match's
// events, the pause popup goes through the application's pause requests, the result popup opens
// on the match's end with the outcome, and the match's events are heard.
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/TypeBuilder.h"
#include "engine/routing/PointerRouter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventController.h"
#include "game/core/EventObject.h"
#include "game/core/GameManager.h"
#include "game/core/ValueObjects.h"
#include "game/match/SOR_GameScore.h"
#include "game/ui/FloatingTextInstantiator.h"
#include "game/ui/RoundWinMarker.h"
#include "game/ui/UIManager.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tamsel::Events::EventObject;

// Counts how often an event reached it and ignores the arguments. The fixture registers the type
// and its handler, because the event linker is given the handler as the string "Record".
class Heard : public engine::Component {
 public:
  int count = 0;
  void Record(const Objs&) { ++count; }
};

class MatchTemplates : public testing_support::Headless {
 protected:
  // Prepares the surroundings first and instantiates the templates last, so that audio, pointer
  // and GameManager exist by the time the templates' components come alive.
  MatchTemplates() {
    engine::registry()
        .type<Heard, engine::Component>("Test.Heard")
        .handler<&Heard::Record>("Record");
    // 4410 samples at 44100 per second make a tenth of a second of constant level. The content
    // hardly matters, because the tests compare only the file names of the clips played.
    const std::vector<int16_t> samples(4410, 1000);
    for (const char* name : {"sling_release", "crossing", "round_won", "round_lost", "button"})
      EXPECT_TRUE(engine::audio::writeWavFile(sounds.dir() + "/" + name + ".wav", samples, 44100));
    engine::installAudio(rt(), std::make_unique<engine::audio::SilentAudioDevice>(), sounds.dir());
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());

    auto& gm = object("GameManager");
    // The object stays inactive while the component is added and wired, so that soundManager is
    // already set when it is activated.
    gm.setActive(false);
    gm.addComponent<GameManager>().soundManager =
        rt().assets().get<Tamsel::SoundManager>("audio/SoundManager");
    gm.setActive(true);
    instantiate({"MatchOverlay", "PauseMenu", "ResultPopup", "MatchHint", "MatchSounds"});
  }

  // Reports a template that cannot be loaded or instantiated as a test failure and carries on with
  // the next one. The closing advance gives the new menus time to start and settle before a test
  // touches them.
  void instantiate(std::initializer_list<const char*> templates) {
    engine::ContentLoader loader(rt().assets());
    for (const char* t : templates) {
      auto tmpl = rt().assets().loadTemplate(t);
      EXPECT_TRUE(tmpl) << tmpl.error();
      // EXPECT_TRUE does not leave the function, so this keeps value() from being read on a failed
      // load.
      if (!tmpl) continue;
      auto made = loader.instantiate(*tmpl.value(), scene());
      EXPECT_TRUE(made) << made.error();
    }
    advance(1);
  }
  // The key is down for a single step and released before more time passes, so one call is one
  // press however long the menus take to animate.
  void pressEscape() {
    pointer->setKey(engine::Key::Escape, true);
    step();
    pointer->setKey(engine::Key::Escape, false);
    advance(1);
  }
  // The path must name an event asset in the database, as the pointer is dereferenced without a
  // check.
  EventObject& event(const std::string& path) { return *rt().assets().get<EventObject>(path); }
  Heard& listen(const std::string& path) {
    auto& h = add<Heard>("heard " + path);
    Tamsel::Events::EventController::EventLinker(&h, &event(path), "OnResponse", "Record");
    return h;
  }
  void click(const std::string& control) {
    tap(*pointer, control);
    advance(1);
  }
  engine::SceneObject& find(const std::string& name) { return *scene().find(name); }
  // Finds the manager that holds the given menu and returns the name of that manager's current
  // menu, which may be another one: after Resume, asking for "Pause" gives "HUD". An empty result
  // means that no manager knows the menu or that its manager has none open.
  std::string currentOf(const std::string& menu) {
    for (auto* ui : rt().findAll<Tamsel::UI::UIManager>()) {
      if (ui->menuMap.count(menu)) return ui->currentMenu ? ui->currentMenu->MenuName() : "";
    }
    return "";
  }
  // Lists the clips since the device was installed, in the device's order, with folder and
  // extension stripped. The cast is to a reference, so a device of another type would throw
  // std::bad_cast.
  std::vector<std::string> played() {
    std::vector<std::string> names;
    auto& device =
        dynamic_cast<engine::audio::SilentAudioDevice&>(engine::audioSystem(rt()).device());
    for (const auto& p : device.played())
      names.push_back(fs::path(p.clip).stem().string());
    return names;
  }
  // Initialised ahead of the constructor body, which writes the wave files into its directory.
  const testing_support::TempContent sounds;
  engine::ScriptedPointer* pointer = nullptr;
};

TEST_F(MatchTemplates, TheOverlayFollowsScoresRoundWinsAndCrossings) {
  auto* score = rt().assets().get<SOR_GameScore>("match/GameScore");
  score->playerScore = 4;
  score->aiScore = 6;
  event("events/OnScoreChanged").Invoke(Objs{});
  EXPECT_EQ(find("PlayerScore").getComponent<engine::ui::Label>()->text, "4");
  EXPECT_EQ(find("AIScore").getComponent<engine::ui::Label>()->text, "6");

  // The AI won round 1 and now has one win, so its first crown and its tag open, while its second
  // crown and the player's first stay shut.
  event("events/OnRoundWonAnim").Invoke(Objs{"state", std::int32_t{1}, false, std::int32_t{1}});
  auto open = [&](const char* name) {
    return find(name).getComponent<engine::Animator>()->GetBool("Open");
  };
  EXPECT_TRUE(open("AICrown1"));
  EXPECT_FALSE(open("AICrown2"));
  EXPECT_FALSE(open("PlayerCrown1"));
  EXPECT_TRUE(open("AITag"));
  advance(1);
  EXPECT_FALSE(open("AITag")) << "the tag springs up and settles again";

  event("events/OnPlayerShotCrossed").Invoke(Objs{});
  auto* praise = find("Praise").getComponent<FloatingTextInstantiator>();
  ASSERT_TRUE(praise->currentFloatText);
  EXPECT_FALSE(praise->currentFloatText->getComponent<engine::ui::Label>()->text.empty());
  advance(1.5f);
  EXPECT_FALSE(praise->currentFloatText);
}

TEST_F(MatchTemplates, PauseGoesThroughTheApplicationsRequestsOnRealTime) {
  Heard& paused = listen("events/app/OnPauseGame");
  Heard& resumed = listen("events/app/OnResumeGame");
  Heard& quit = listen("events/app/OnQuitGame");
  click("PauseButton");
  EXPECT_EQ(paused.count, 1);
  EXPECT_EQ(currentOf("Pause"), "Pause");
  rt().time().timeScale = 0;  // what the pause state does
  // Game time stands still from here on, yet this click and the two after it must still take
  // effect, so the popup cannot depend on scaled time.
  click("Resume");
  EXPECT_EQ(resumed.count, 1);
  EXPECT_EQ(currentOf("Pause"), "HUD");
  click("PauseButton");
  click("QuitToMenu");
  EXPECT_EQ(quit.count, 1);
  // One sound for each of the four clicks, and no other sound during the whole test.
  EXPECT_EQ(played(), std::vector<std::string>(4, "button"));
}

// A lost match after a won one: the popup never shows the old headline, not even while it fades
// in.
TEST_F(MatchTemplates, TheResultPopupShowsOnlyTheOutcomeSetAfterTheAnnouncement) {
  auto* won = rt().assets().get<Tamsel::BoolObject>("match/MatchWon");
  Heard& continued = listen("events/OnMatchContinue");
  auto* popup = find("Result").getComponent<engine::ui::CanvasGroup>();
  auto* text = find("ResultText").getComponent<engine::ui::Label>();
  won->value = true;  // the previous match's outcome
  event("events/OnMatchEnded").Invoke(Objs{});
  won->value = false;  // the fail state sets it after its enter events
  // Looks at every frame of the opening, not just the last, because a stale headline could flash
  // up briefly. Frames with alpha 0 are skipped, since the popup cannot be seen then whatever its
  // text says.
  for (int frame = 0; frame < 60; ++frame) {
    step();
    if (popup->alpha > 0) {
      ASSERT_EQ(text->text, "YOU LOSE") << "frame " << frame;
    }
  }
  EXPECT_EQ(currentOf("Result"), "Result");
  EXPECT_EQ(text->text, "YOU LOSE");
  click("Continue");
  EXPECT_EQ(continued.count, 1);
}

// Esc takes the button of the top-most current menu, once per press: it pauses, resumes, and
// on the result popup continues without pausing the match behind it.
TEST_F(MatchTemplates, EscapePausesResumesAndContinues) {
  Heard& paused = listen("events/app/OnPauseGame");
  Heard& resumed = listen("events/app/OnResumeGame");
  Heard& continued = listen("events/OnMatchContinue");
  pressEscape();
  EXPECT_EQ(paused.count, 1);
  EXPECT_EQ(resumed.count, 0) << "the press that opened the popup does not also close it";
  EXPECT_EQ(currentOf("Pause"), "Pause");
  rt().time().timeScale = 0;
  pressEscape();
  EXPECT_EQ(resumed.count, 1);
  EXPECT_EQ(currentOf("Pause"), "HUD");
  rt().time().timeScale = 1;

  event("events/OnMatchEnded").Invoke(Objs{});
  advance(1);
  pressEscape();
  EXPECT_EQ(continued.count, 1);
  EXPECT_EQ(paused.count, 1);
}

// The hint shows in the first match of a data folder until the player's first shot, and never
// again in a later run.
TEST_F(MatchTemplates, TheFirstMatchShowsTheHintUntilTheFirstShot) {
  EXPECT_EQ(currentOf("Hint"), "Hint");
  event("match/OnPlayerSlingReleased").Invoke(Objs{});
  EXPECT_EQ(currentOf("Hint"), "Idle");
  // The data folder outlives the restart, so the hint finds the earlier shot on record and goes to
  // Idle. No other template is needed for this check.
  restart();
  instantiate({"MatchHint"});
  EXPECT_EQ(currentOf("Hint"), "Idle");
}

TEST_F(MatchTemplates, TheResultPopupListsTheRoundsScores) {
  auto* text = find("RoundScoresText").getComponent<engine::ui::Label>();
  auto roundLoad = [&](std::int32_t round) {
    event("events/OnRoundLoad").Invoke(Objs{"state", round});
  };
  // The list holds the sender, the player's score and the AI's score, so 3 and 5 are shown as
  // "3-5".
  auto roundEnd = [&](Objs objs) { event("events/OnRoundComplete").Invoke(objs); };
  roundLoad(1);
  roundEnd(Objs{"manager", std::int32_t{3}, std::int32_t{5}});
  roundLoad(2);
  roundEnd(Objs{"manager", std::int32_t{0}, std::int32_t{4}});
  roundEnd(Objs{"manager", std::int32_t{2}});  // no AI score: not a round's end
  EXPECT_EQ(text->text, "3-5   0-4");
  // Loading round 1 empties the list, whereas loading round 2 above left "3-5" in place.
  roundLoad(1);  // the next match
  EXPECT_EQ(text->text, "");
  roundEnd(Objs{"manager", std::int32_t{6}, std::int32_t{0}});
  EXPECT_EQ(text->text, "6-0");
}

// A loss at 5 trophies takes 5, not the 15 a loss takes from a larger total.
TEST_F(MatchTemplates, TheResultPopupShowsTheTrophiesReallyTaken) {
  auto* trophies = rt().assets().get<Tamsel::IntObject>("match/TrophyCount");
  trophies->value = 5;
  // Raised while the count is still 5, because the popup needs the count from before the loss. At
  // the match's end it has dropped to 0, and 0 - 5 gives the "-5" shown.
  event("events/OnRoundLoad").Invoke(Objs{"state", std::int32_t{1}});
  trophies->value = 0;  // the fail state's counter, floored at zero
  event("events/OnMatchEnded").Invoke(Objs{});
  advance(1);
  EXPECT_EQ(find("LossRewardTrophies").getComponent<engine::ui::Label>()->text, "-5 T");
}

TEST_F(MatchTemplates, TheMatchsEventsAreHeard) {
  for (const char* e :
       {"match/OnPlayerSlingReleased", "ai/OnAiSlingRelease", "events/OnPuckLeftPlayerZone",
        "events/OnPuckLeftAIZone", "events/OnPlayerWin", "events/OnAiWin"})
    event(e).Invoke(Objs{});
  // An exact comparison: each event plays one clip, in the order raised, and nothing played during
  // setup. Both sides share the sling and crossing sounds, while the round sounds differ by
  // winner.
  EXPECT_EQ(played(), (std::vector<std::string>{"sling_release", "sling_release", "crossing",
                                                "crossing", "round_won", "round_lost"}));
}

}  // namespace
