// The generic level states on a level machine built in code.
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/core/StateManager.h"
#include "game/scenes/LevelFlowTypes.h"
#include "game/scenes/LevelStates.h"
#include "game/scenes/MapManager.h"
#include "tests/support/Headless.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tamsel::Events::EventController;
using Tamsel::Events::EventData;
using Tamsel::Events::EventObject;
using Tamsel::Events::RegisterEvent;
using Tamsel::State::StateManager;
using Transitions = std::vector<Tamsel::State::StateTransition>;

// Copies each argument list it receives, so tests can count the announcements and inspect their
// positions after the event is over.
class Heard : public engine::Component {
 public:
  std::vector<Objs> lists;
  void Entered(const Objs& objs) { lists.push_back(objs); }
};

// A LevelObject that notes which hook ran with which level.
class LevelProbe : public Map::LevelObject {
 public:
  // Both hooks append to one list, so the order between start and play is kept as well as the
  // level passed.
  std::vector<std::pair<std::string, Tamsel::Map::LevelData*>> calls;
  void OnLevelStart(Tamsel::Map::LevelData* l) override { calls.emplace_back("start", l); }
  void OnLevelPlay(Tamsel::Map::LevelData* l) override { calls.emplace_back("play", l); }
};

// Builds a four-state level machine on one inactive object and wires three event assets to its
// states. Tests attach their listeners first, call run() to enter the start state, and then invoke
// playGo, completeGo or startGo to move on.
class LevelFlow : public testing_support::Headless {
 public:
  LevelFlow() {
    // The types are registered before components of these classes are added and before any handler
    // is linked by its name.
    auto& r = engine::registry();
    registerLevelFlowTypes(r);
    r.type<Heard, engine::Component>("LevelFlowTest.Heard").handler<&Heard::Entered>("Entered");
    r.type<LevelProbe, Map::LevelObject>("Test.LevelProbe");

    level = &rt().assets().create<Tamsel::Map::LevelData>("Forest");
    map = &rt().assets().create<Tamsel::Map::MapManager>("Versus");
    map->levels.push_back(level);
    map->currentLevel = level;
    loader = &rt().assets().create<Tamsel::Map::MapLoader>("Loader");
    loader->currentMap = map;

    auto& o = object("level");
    o.setActive(false);  // nothing runs until the machine is assembled
    machine = &o.addComponent<StateManager>();
    machine->nameSpace = "Map";
    // The entry marked true is the state entered by run(). Each transition pairs a trigger with
    // its target state, and a state answers only the triggers in its own list: from
    // LevelCompleteState the one way on is doLevelEnd.
    machine->stateList = {
        {"LevelStartState", true,
         Transitions{{"doLevelPlay", "LevelPlayState"}, {"doLevelComplete", "LevelCompleteState"}}},
        {"LevelPlayState", false,
         Transitions{{"doLevelStart", "LevelStartState"},
                     {"doLevelComplete", "LevelCompleteState"}}},
        {"LevelCompleteState", false, Transitions{{"doLevelEnd", "LevelEndState"}}},
        {"LevelEndState", false, Transitions{{"doLevelStart", "LevelStartState"}}},
    };
    manager = &o.addComponent<Map::LevelManager>();
    manager->state = machine;
    manager->SetMapLoader(loader);
    start = &state<Map::LevelStartState<Map::LevelManager>>(o);
    play = &state<Map::LevelPlayState<Map::LevelManager>>(o);
    state<Map::LevelCompleteState<Map::LevelManager>>(o);
    state<Map::LevelEndState<Map::LevelManager>>(o);
    // These records decide which state hears which event. Play's transitions also allow
    // doLevelComplete, but only the start state listens to completeGo, so invoking it during play
    // moves nothing.
    listen(start->DoPlayLevel, playGo());
    listen(start->DoCompeleteLevel, completeGo());
    listen(play->DoStartLevel, startGo());
  }

  // The component starts disabled because the machine enables the state that is current. S needs a
  // levelManager member that accepts the fixture's manager.
  template <class S>
  S& state(engine::SceneObject& o) {
    auto& s = o.addComponent<S>();
    s.setEnabled(false);
    s.levelManager = manager;
    return s;
  }
  // Only adds the entry to the record. The owning state registers it on becoming current, so this
  // has to happen before run(). "OnResponse" is the event name under which an EventObject's Invoke
  // is heard.
  static void listen(RegisterEvent& record, EventObject& speaker) {
    EventData d;
    d.speaker = &speaker;
    d.eventName = "OnResponse";
    record.list.push_back(d);
  }
  EventObject& event(const std::string& n) {
    auto& e = events[n];
    // `e` refers to the map's slot, so the new asset is remembered. The constructor and the tests
    // thus get the same object for the same name, and invoking it reaches the wired record.
    if (!e) e = &rt().assets().create<EventObject>(n);
    return *e;
  }
  std::map<std::string, EventObject*> events;
  EventObject& playGo() { return event("playGo"); }
  EventObject& completeGo() { return event("completeGo"); }
  EventObject& startGo() { return event("startGo"); }
  // The start state is entered in here, so a listener for its enter event must be linked
  // beforehand.
  void run() {
    machine->sceneObject().setActive(true);
    step();
  }
  std::vector<std::string> current() const { return machine->currentStateMap.names(); }

  Tamsel::Map::LevelData* level = nullptr;
  Tamsel::Map::MapManager* map = nullptr;
  Tamsel::Map::MapLoader* loader = nullptr;
  StateManager* machine = nullptr;
  Map::LevelManager* manager = nullptr;
  Map::LevelStartState<Map::LevelManager>* start = nullptr;
  Map::LevelPlayState<Map::LevelManager>* play = nullptr;
};

TEST_F(LevelFlow, EnteringThePlayStateAnnouncesStateLevelManagerAndAnEmptyList) {
  auto& heard = add<Heard>("heard");
  ASSERT_TRUE(EventController::EventLinker(&heard, play, "OnStateEnterEvent", "Entered"));
  run();
  // The text passed to the event must not show up in the announcement, whose contents come from
  // the state itself.
  playGo().Invoke(Objs{std::string("ignored by the enter list")});
  ASSERT_EQ(current(), std::vector<std::string>{"LevelPlayState"});
  ASSERT_EQ(heard.lists.size(), 1u);
  const Objs& got = heard.lists[0];
  // The positions are state, level, level manager and a nested list. Listeners read them by index,
  // so the order is part of the contract.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got.object<engine::Object>(0), play);
  EXPECT_EQ(got.object<Tamsel::Map::LevelData>(1), level);
  EXPECT_EQ(got.object<Map::LevelManager>(2), manager);
  auto nested = got.shared<Objs>(3);
  ASSERT_TRUE(nested);
  EXPECT_TRUE(nested->empty());
  // The last position holds a real list with no elements, which a receiver can tell apart from an
  // absent one.
  EXPECT_FALSE(nested->isAbsent());
}

TEST_F(LevelFlow, WithoutAMapTheLevelPositionIsEmpty) {
  // Replaces the loader set by the constructor while the machine is still inactive, so the first
  // announcement is already made without a map.
  manager->SetMapLoader(nullptr);
  auto& heard = add<Heard>("heard");
  EventController::EventLinker(&heard, start, "OnStateEnterEvent", "Entered");
  run();
  ASSERT_EQ(heard.lists.size(), 1u);
  // The list keeps its four positions even without a level; the level is null and the manager
  // stays at index 2.
  ASSERT_EQ(heard.lists[0].size(), 4u);
  EXPECT_EQ(heard.lists[0].object<Tamsel::Map::LevelData>(1), nullptr);
  EXPECT_EQ(heard.lists[0].object<Map::LevelManager>(2), manager);
}

TEST_F(LevelFlow, StartStateRecordsAreHeardOnlyWhileItIsCurrent) {
  run();
  playGo().Invoke(Objs{});
  ASSERT_EQ(current(), std::vector<std::string>{"LevelPlayState"});
  completeGo().Invoke(Objs{});  // the start state's DoCompeleteLevel is unregistered now
  EXPECT_EQ(current(), std::vector<std::string>{"LevelPlayState"});
  // Only the play state listens to startGo. Going back registers the start state's records again,
  // which is why completeGo works the second time.
  startGo().Invoke(Objs{});
  ASSERT_EQ(current(), std::vector<std::string>{"LevelStartState"});
  completeGo().Invoke(Objs{});
  EXPECT_EQ(current(), std::vector<std::string>{"LevelCompleteState"});
  EXPECT_FALSE(start->enabled());
  EXPECT_FALSE(play->enabled());
}

TEST_F(LevelFlow, LevelObjectHearsTheAnnouncementsWithTheLevel) {
  auto& o = object("follower");
  // Kept inactive until both records are filled, just as the fixture does with the machine.
  o.setActive(false);
  auto& probe = o.addComponent<LevelProbe>();
  EventData d;
  d.speaker = start;
  d.eventName = "OnStateEnterEvent";
  probe.LevelStart.list.push_back(d);
  // The record already holds its own copy of `d`, so changing the speaker here affects only the
  // play entry.
  d.speaker = play;
  probe.LevelPlay.list.push_back(d);
  o.setActive(true);
  run();
  playGo().Invoke(Objs{});
  using Call = std::pair<std::string, Tamsel::Map::LevelData*>;
  EXPECT_EQ(probe.calls, (std::vector<Call>{{"start", level}, {"play", level}}));
  rt().destroy(&o);
  step();
  // Play is current, so this enters the start state again and raises the very event that the
  // destroyed probe had been registered for.
  startGo().Invoke(Objs{});  // unregistered on destruction: nothing dangles
}

}  // namespace
