// The versus match on its level machine: rounds decided from the score notice after the
// slow-motion pause, the end of the match, and the arena move.
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/core/StateManager.h"
#include "game/scenes/LevelFlowTypes.h"
#include "game/scenes/MapManager.h"
#include "game/scenes/VersusStates.h"
#include "tests/support/Headless.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Tamsel::Events::EventController;
using Tamsel::Events::EventData;
using Tamsel::Events::EventObject;
using Tamsel::Events::RegisterEvent;
using Tamsel::State::StateManager;
using Transitions = std::vector<Tamsel::State::StateTransition>;
namespace V = Map::Versus;

// Writes each announcement it hears as "<label>" and keeps the lists.
class Journal : public engine::Component {
 public:
  // The name of the event this journal listens to, written to the log in place of the arguments.
  std::string label;
  // Not owned. It must be set before the journal is linked, because the handler writes through it
  // without a check.
  std::vector<std::string>* log = nullptr;
  std::vector<Objs> lists;
  // Optional; it runs while the announcement is still being delivered, so it can sample state at
  // that very moment.
  std::function<void()> onHeard;
  void Heard(const Objs& objs) {
    log->push_back(label);
    lists.push_back(objs);
    if (onHeard) onHeard();
  }
};

// Fixture that builds the level object in code: the state machine, the manager, the states and the
// events between them. Tests play a match by invoking events and read the outcome from journals.
class VersusFlow : public testing_support::Headless {
 public:
  VersusFlow() {
    auto& r = engine::registry();
    registerLevelFlowTypes(r);
    r.type<Journal, engine::Component>("Test.Journal").handler<&Journal::Heard>("Heard");

    matchWon = &rt().assets().create<Tamsel::BoolObject>("matchWon");
    trophies = &rt().assets().create<Tamsel::IntObject>("trophies");

    auto& o = object("level");
    // Kept inactive while it is assembled, so no component starts before its states, manager and
    // events are in place; run() switches it on.
    o.setActive(false);
    machine = &o.addComponent<StateManager>();
    machine->nameSpace = "Map.Versus";
    // Each entry holds a state's name, whether the machine starts in it, and the triggers that
    // lead out of it. Rounds loop between Start and Play until Play leaves for Complete or Fail.
    machine->stateList = {
        {"LevelStartState", true, Transitions{{"doLevelPlay", "LevelPlayState"}}},
        {"LevelPlayState", false,
         Transitions{{"doLevelStart", "LevelStartState"},
                     {"doLevelComplete", "LevelCompleteState"},
                     {"doLevelFail", "LevelFailState"}}},
        {"LevelCompleteState", false, Transitions{{"doLevelEnd", "LevelEndState"}}},
        {"LevelFailState", false,
         Transitions{{"doLevelPlay", "LevelPlayState"}, {"doLevelEnd", "LevelEndState"}}},
        {"LevelEndState", false, Transitions{{"doLevelStart", "LevelStartState"}}},
    };
    manager = &o.addComponent<V::VersusLevelManager>();
    manager->state = machine;
    manager->currRound.isValue = true;
    // The manager and the tests share these two assets, so a test can preset or read the outcome
    // without asking the manager.
    manager->matchWon = matchWon;
    manager->trophyCount = trophies;
    start = &state<V::LevelStartState>(o);
    play = &state<V::LevelPlayState>(o);
    complete = &state<V::LevelCompleteState>(o);
    fail = &state<V::LevelFailState>(o);
    state<V::LevelEndState>(o);
    play->roundsEndedByTime.isValue = true;
    // Events assigned as pointers are announced by the states; those passed to listen() are heard
    // by them. The test stands in for the interface by invoking the second kind.
    start->OnRoundLoad = &event("OnRoundLoad");
    play->OnRoundStart = &event("OnRoundStart");
    play->OnRoundWonAnim = &event("OnRoundWonAnim");
    play->OnRoundComplete = &event("OnRoundComplete");
    listen(start->DoPlayLevel, event("playGo"));
    listen(fail->DoPlayLevel, event("continueGo"));
    listen(play->DoStartLevel, event("restartGo"));
    listen(play->OnScoreUpdate, event("score"));
    // All four journals write into one log, which makes the order between different events
    // testable.
    for (const char* e : {"OnRoundLoad", "OnRoundStart", "OnRoundWonAnim", "OnRoundComplete"})
      journal(e);
  }

  // States are added disabled because the machine enables the current one; a state enabled from
  // the start would act out of turn.
  template <class S>
  S& state(engine::SceneObject& o) {
    auto& s = o.addComponent<S>();
    s.setEnabled(false);
    s.levelManager = manager;
    return s;
  }
  // Adds a speaker to the record's list. Callers do this before run(), while the level object is
  // inactive, so the links are in place when their owner is enabled.
  static void listen(RegisterEvent& record, EventObject& speaker) {
    EventData d;
    d.speaker = &speaker;
    d.eventName = "OnResponse";
    record.list.push_back(d);
  }
  // Creates the event on first use and returns the same object for the same name afterwards, so
  // the state and the test share it.
  EventObject& event(const std::string& n) {
    auto& e = events[n];
    if (!e) e = &rt().assets().create<EventObject>(n);
    return *e;
  }
  // The label and the log are set before linking, so the first announcement can be written.
  Journal& journal(const std::string& eventName) {
    auto& j = add<Journal>("journal " + eventName);
    j.label = eventName;
    j.log = &log;
    EventController::EventLinker(&j, &event(eventName), "OnResponse", "Heard");
    journals[eventName] = &j;
    return j;
  }
  // at() throws for a name without a journal; an empty list would pass for an event that was not
  // announced.
  const std::vector<Objs>& heard(const std::string& eventName) {
    return journals.at(eventName)->lists;
  }

  // Activation starts the machine, and the frame that follows lets the start state enter and
  // announce the first round.
  void run() {
    machine->sceneObject().setActive(true);
    step();
  }
  // The machine keeps a set of current states, so tests compare with a list of one name, which
  // also rules out a second active state.
  std::vector<std::string> current() const { return machine->currentStateMap.names(); }
  // Plays one round from the start state: play, the score notice, then the whole pause.
  void round(std::int32_t player, std::int32_t ai) {
    // Needs the start state. A round that does not decide the match leads back there, so calls can
    // follow one another.
    event("playGo").Invoke(Objs{});
    score(player, ai);
    advance(pause() + 0.1f);
  }
  // The scores are read from the second and third places; the first is left empty. The lower score
  // wins: 0 to 4 goes to the player.
  void score(std::int32_t player, std::int32_t ai) {
    event("score").Invoke(Objs{engine::Value(), player, ai});
  }
  // The wait runs in slowed game time, so the real time is the delay divided by the scale: 1.5 /
  // 0.3 = 5 s.
  float pause() const { return play->roundCompleteDelay / V::LevelPlayState::kSlowMotionScale; }

  std::vector<std::string> log;
  std::map<std::string, EventObject*> events;
  std::map<std::string, Journal*> journals;
  Tamsel::BoolObject* matchWon = nullptr;
  Tamsel::IntObject* trophies = nullptr;
  StateManager* machine = nullptr;
  V::VersusLevelManager* manager = nullptr;
  V::LevelStartState* start = nullptr;
  V::LevelPlayState* play = nullptr;
  V::LevelCompleteState* complete = nullptr;
  V::LevelFailState* fail = nullptr;
};

TEST_F(VersusFlow, RoundsAreCountedAndAnnounced) {
  run();
  ASSERT_EQ(heard("OnRoundLoad").size(), 1u);
  EXPECT_EQ(heard("OnRoundLoad")[0].object<engine::Object>(0), start);
  // The second value is the round number, which starts at 1 and not at 0.
  EXPECT_EQ(heard("OnRoundLoad")[0].get<std::int32_t>(1), 1);
  event("playGo").Invoke(Objs{});
  ASSERT_EQ(heard("OnRoundStart").size(), 1u);
  EXPECT_EQ(heard("OnRoundStart")[0].object<engine::Object>(0), play);
  // The record itself, not its value.
  EXPECT_EQ(heard("OnRoundStart")[0].shared<Tamsel::IntOption>(1).get(), &manager->currRound);
}

TEST_F(VersusFlow, TheRoundIsDecidedFromTheScores) {
  struct Case {
    std::int32_t player, ai;
    bool playerWon;
    // The count expected after this case alone, not a running total: both timer cases expect 1.
    std::int32_t endedByTime;
  } cases[] = {
      {0, 4, true, 0},   // the player's half emptied
      {4, 0, false, 0},  // the opponent's half emptied
      {3, 3, true, 1},   // the timer ended it; a tie goes to the player
      {6, 4, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player << " : " << c.ai);
    // Keeps the cases apart: without the reset, the player's win in the third case would be a
    // second one and end the match.
    play->userWinCount = play->aiWinCount = 0;
    if (current() != std::vector<std::string>{"LevelStartState"}) {
      machine->DoTransition(play, "doLevelStart", Objs{});
    }
    // The first case starts the machine; later ones go on from the start state that the previous
    // round led to.
    if (!machine->hasStarted()) run();
    journals["OnRoundWonAnim"]->lists.clear();
    event("playGo").Invoke(Objs{});
    // Copied before the score, because the next round has been loaded by the time of the checks
    // and the record may have moved on.
    const std::int32_t roundNumber = manager->currRound.value();
    score(c.player, c.ai);
    advance(pause() + 0.1f);
    ASSERT_EQ(heard("OnRoundWonAnim").size(), 1u);
    const Objs& anim = heard("OnRoundWonAnim")[0];
    EXPECT_EQ(anim.object<engine::Object>(0), play);
    EXPECT_EQ(anim.get<std::int32_t>(1), roundNumber);
    EXPECT_EQ(anim.get<bool>(2), c.playerWon);
    EXPECT_EQ(anim.get<std::int32_t>(3), 1);
    EXPECT_EQ(play->userWinCount, c.playerWon ? 1 : 0);
    EXPECT_EQ(play->aiWinCount, c.playerWon ? 0 : 1);
    EXPECT_EQ(play->roundsEndedByTime.value(), c.endedByTime);
  }
}

TEST_F(VersusFlow, TheMatchEndsAtTotalRoundsMinusOneWins) {
  struct Case {
    const char* name;
    // Player and opponent scores by round. The first case runs 0:5, 5:0, 1:2, which is a win, a
    // loss and a win: 2 to 1.
    std::vector<std::pair<std::int32_t, std::int32_t>> rounds;
    std::string endState;
    // The deciding round stops at its won animation; OnRoundComplete is announced when another
    // round follows.
    std::vector<std::string> announced;
    bool won;
  } cases[] = {
      {"player, opponent, player",
       {{0, 5}, {5, 0}, {1, 2}},
       "LevelCompleteState",
       {"OnRoundLoad", "OnRoundStart", "OnRoundWonAnim", "OnRoundComplete",  //
        "OnRoundLoad", "OnRoundStart", "OnRoundWonAnim", "OnRoundComplete",  //
        "OnRoundLoad", "OnRoundStart", "OnRoundWonAnim"},
       true},
      {"opponent, opponent",
       {{5, 0}, {3, 1}},
       "LevelFailState",
       {"OnRoundLoad", "OnRoundStart", "OnRoundWonAnim", "OnRoundComplete",  //
        "OnRoundLoad", "OnRoundStart", "OnRoundWonAnim"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VersusFlow* self = this;
    // The end state's enter events still see the previous match's outcome.
    matchWon->value = !c.won;
    std::vector<bool> seen;
    Journal& entered = add<Journal>(std::string("entered ") + c.name);
    std::vector<std::string> ignored;
    entered.log = &ignored;
    entered.onHeard = [&seen, self] { seen.push_back(self->matchWon->value); };
    // Linked to the state the case should end in, with the state itself as the speaker. The cast
    // gives both branches of the choice one pointer type.
    EventController::EventLinker(&entered, c.won ? static_cast<engine::Object*>(complete) : fail,
                                 "OnStateEnterEvent", "Heard");
    if (!machine->hasStarted()) run();
    for (auto [p, o] : c.rounds)
      round(p, o);
    EXPECT_EQ(log, c.announced);
    EXPECT_EQ(current(), std::vector<std::string>{c.endState});
    EXPECT_EQ(seen, std::vector<bool>{!c.won});
    EXPECT_EQ(matchWon->value, c.won);
    // Back to the first round of a fresh match for the next case.
    log.clear();
    play->userWinCount = play->aiWinCount = 0;
    // Moved by hand, because neither end state has a direct transition back to the start state.
    machine->DisableCurrentState(c.won ? static_cast<Tamsel::State::IState*>(complete) : fail);
    // Entering the start state announces OnRoundLoad, which the next case expects first, so the
    // log has to be cleared before this call.
    machine->AddCurrentState(start);
  }
}

TEST_F(VersusFlow, WonAnimBeforeTheSlowMotionPauseAndRoundCompleteAfterIt) {
  run();
  event("playGo").Invoke(Objs{});
  log.clear();
  score(0, 3);
  // Announced within the score call itself, before any time passes.
  EXPECT_EQ(log, std::vector<std::string>{"OnRoundWonAnim"});
  EXPECT_FLOAT_EQ(rt().time().timeScale, 0.3f);
  advance(pause() - 0.2f);  // 1.5 s of game time are 5 s of real time
  EXPECT_EQ(log, std::vector<std::string>{"OnRoundWonAnim"});
  // 4.8 s have passed, so this reaches 5.1 s, just beyond the end of the pause.
  advance(0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"OnRoundWonAnim", "OnRoundComplete", "OnRoundLoad"}));
  EXPECT_FLOAT_EQ(rt().time().timeScale, 1.f);
  const Objs& done = heard("OnRoundComplete")[0];
  EXPECT_EQ(done.get<std::int32_t>(1), 1);
  EXPECT_EQ(done.get<bool>(2), true);
  EXPECT_EQ(done.get<std::int32_t>(3), 1);
}

TEST_F(VersusFlow, LeavingThePlayStateEndsTheRoundEndRoutine) {
  run();
  event("playGo").Invoke(Objs{});
  score(0, 3);
  // One of the five seconds, so the routine is still waiting when the restart comes.
  advance(1.f);
  event("restartGo").Invoke(Objs{});
  ASSERT_EQ(current(), std::vector<std::string>{"LevelStartState"});
  // A routine stopped in its pause leaves normal speed behind.
  EXPECT_FLOAT_EQ(rt().time().timeScale, 1.f);
  // Well past the moment at which the routine would have finished, had it still been running.
  advance(pause() + 1.f);
  EXPECT_TRUE(heard("OnRoundComplete").empty());
  // A win is added after the pause, not when its animation is announced, so an interrupted round
  // counts for nobody.
  EXPECT_EQ(play->userWinCount, 0);
  EXPECT_EQ(current(), std::vector<std::string>{"LevelStartState"});
}

// Leaving the game from the pause menu in the deciding round's slow motion: the match is
// abandoned, not completed later behind the menu's back.
TEST_F(VersusFlow, QuittingTheGameInTheDecidingPauseDecidesNothing) {
  listen(manager->OnGameQuit, event("quit"));
  run();
  // The first win is played out and counted, which makes the next one decisive.
  round(0, 3);
  event("playGo").Invoke(Objs{});
  score(0, 3);  // the second win would take the match
  advance(1.f);
  event("quit").Invoke(Objs{});
  EXPECT_FLOAT_EQ(rt().time().timeScale, 1.f);
  advance(pause() + 1.f);
  // Still the win of the first round; the second was announced but its pause did not finish.
  EXPECT_EQ(play->userWinCount, 1);
  EXPECT_FALSE(complete->isActiveAndEnabled());
  EXPECT_FALSE(machine->isActiveAndEnabled());
}

TEST_F(VersusFlow, AContinueKeepsTheWinCountsAndSkipsTheWonAnimAtTheThreshold) {
  run();
  // Two lost rounds reach the threshold of 2, and the match is lost.
  round(5, 0);
  round(5, 0);
  ASSERT_EQ(current(), std::vector<std::string>{"LevelFailState"});
  // Leads from Fail straight to Play without passing the start state, so the win counts are kept.
  event("continueGo").Invoke(Objs{});
  ASSERT_EQ(current(), std::vector<std::string>{"LevelPlayState"});
  log.clear();
  score(0, 5);
  // The opponent already has 2 wins, so no won animation is announced, even though the player took
  // this round.
  EXPECT_TRUE(log.empty());
  advance(pause() + 0.1f);
  EXPECT_EQ(play->userWinCount, 1);
  EXPECT_EQ(play->aiWinCount, 2);
  // The player's win is counted, yet the opponent's 2 still decide the match, so it ends in the
  // loss again.
  EXPECT_EQ(current(), std::vector<std::string>{"LevelFailState"});
}

TEST_F(VersusFlow, AScoreNoticeWithoutScoresIsIgnored) {
  run();
  event("playGo").Invoke(Objs{});
  // Text and a float stand where 32-bit integers are expected; they are refused, not converted.
  event("score").Invoke(Objs{engine::Value(), std::string("3"), 1.f});
  advance(pause() + 0.1f);
  EXPECT_TRUE(heard("OnRoundWonAnim").empty());
  EXPECT_FLOAT_EQ(rt().time().timeScale, 1.f);
}

TEST_F(VersusFlow, UpdateMapFollowsTheTrophyCount) {
  auto& level = rt().assets().create<Tamsel::Map::LevelData>("Arenas");
  level.stages.resize(3);
  for (int i = 0; i < 3; ++i)
    level.stages[i].localIndex = i;
  auto& map = rt().assets().create<Tamsel::Map::MapManager>("Versus");
  map.levels.push_back(&level);
  auto& loader = rt().assets().create<Tamsel::Map::MapLoader>("Loader");
  loader.currentMap = &map;
  manager->SetMapLoader(&loader);
  // The stage is trophies divided by trophyDiff in whole numbers: 250 / 100 gives 2 and 99 / 100
  // gives 0. With 3 stages, 300 / 100 = 3 is past the last index and changes nothing, as does a
  // negative result. A difference of 0 selects stage 0 instead of dividing.
  struct Case {
    std::int32_t trophyDiff, trophies, expectedStage;  // -1: unchanged
  } cases[] = {
      {100, 250, 2}, {100, 99, 0}, {100, 300, -1}, {100, 1000, -1}, {0, 500, 0}, {100, -250, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trophies << " / " << c.trophyDiff);
    // Puts stage 1 in place before each case. No case expects 1 as a new stage, so finding it
    // afterwards means that nothing changed.
    map.UpdateMap(0, 1);
    ASSERT_EQ(map.currentLevel.get(), &level);
    manager->trophyDiff = c.trophyDiff;
    trophies->value = c.trophies;
    manager->UpdateMap();
    ASSERT_TRUE(level.currentStage());
    EXPECT_EQ(level.currentStage()->localIndex, c.expectedStage < 0 ? 1 : c.expectedStage);
  }
}

}  // namespace

namespace {

// Extends the match with a revive state between a lost deciding round and the loss.
class VersusRevive : public VersusFlow {
 public:
  // The base constructor leaves the level object inactive, so the state and its transitions can
  // still be added here before run() starts the machine. Tests of this fixture therefore do not
  // call run().
  VersusRevive() {
    auto& o = machine->sceneObject();
    revive = &state<V::LevelReviveState>(o);
    revive->playState = play;
    play->offerRevive = true;
    // Index 1 is LevelPlayState in the base fixture's list; reordering that list would attach the
    // transition to another state.
    machine->stateList[1].transitionList.push_back({"doLevelRevive", "LevelReviveState"});
    // Here doLevelPlay leads to the start state and not to Play, so a revived round is loaded and
    // announced afresh.
    machine->stateList.push_back(
        {"LevelReviveState", false,
         Transitions{{"doLevelPlay", "LevelStartState"}, {"doLevelFail", "LevelFailState"}}});
    listen(revive->DoPlayLevel, event("videoClosed"));
    listen(revive->DoFailLevel, event("declined"));
    run();
  }
  V::LevelReviveState* revive = nullptr;
};

TEST_F(VersusRevive, ALostDecidingRoundOffersOneReviveThatReplaysTheRound) {
  round(5, 0);
  // The opponent's second win would end the match; the offer comes in place of the loss.
  round(3, 1);
  EXPECT_EQ(current(), std::vector<std::string>{"LevelReviveState"});
  event("videoClosed").Invoke(Objs{});
  EXPECT_EQ(current(), std::vector<std::string>{"LevelStartState"});
  // 2 - 1 = 1, which puts the match back to where it stood before the lost round.
  EXPECT_EQ(play->aiWinCount, 1) << "the opponent's win of the replayed round is withdrawn";

  round(4, 2);  // lost again: no second revive in the match
  EXPECT_EQ(current(), std::vector<std::string>{"LevelFailState"});
  // The replayed loss counts again, 1 + 1 = 2, and with the one revive used up the match ends.
  EXPECT_EQ(play->aiWinCount, 2);
  EXPECT_FALSE(matchWon->value);
}

TEST_F(VersusRevive, ADeclinedReviveGoesOnToTheLoss) {
  // Loss, win, loss: the opponent reaches 2 in the third round, so the offer also comes when the
  // player has a win.
  round(1, 0);
  round(0, 5);
  round(2, 0);
  EXPECT_EQ(current(), std::vector<std::string>{"LevelReviveState"});
  event("declined").Invoke(Objs{});
  EXPECT_EQ(current(), std::vector<std::string>{"LevelFailState"});
  // Declining withdraws nothing, so both of the opponent's wins stand.
  EXPECT_EQ(play->aiWinCount, 2);
}

}  // namespace
