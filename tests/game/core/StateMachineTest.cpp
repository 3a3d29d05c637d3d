/*
 * Drives StateManager through tables of states and named transitions, and checks which states are
 * current and in what order their hooks run. Probe states and event watchers append to one global
 * journal, so a single list shows how the manager, the states and the events interleave. A machine
 * is assembled on an inactive object with its probes disabled, then activated and stepped one
 * frame, which initialises the listed states and enables the initial ones. Transitions are then
 * requested directly or by raising the `go` event. Further tests cover component lookup, the table
 * check and machines loaded from scene files.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/BaseState.h"
#include "game/core/EventController.h"
#include "game/core/RegisterEvent.h"
#include "game/core/StateManager.h"
#include "game/core/StateTypes.h"
#include "tests/support/Headless.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Tamsel::Events::EventController;
using Tamsel::Events::EventData;
using Tamsel::Events::EventObject;
using Tamsel::Events::RegisterEvent;
using Tamsel::State::IState;
using Tamsel::State::StateManager;
using StateEntry = Tamsel::State::State;
using Transitions = std::vector<Tamsel::State::StateTransition>;

// What happened, in order, across every probe of a test.
std::vector<std::string> journal;

// A state that follows the subclass convention and writes each hook to the journal.
class Probe : public Tamsel::State::BaseState {
 public:
  RegisterEvent DoNext;           // joined to "Next" while enabled
  std::string requests = "next";  // the transition "Next" asks for
  std::vector<Objs> hookArgs;     // what PreTransition and PostTransition received
  // Called last in PostTransition, so a test can request another transition from inside a hook.
  std::function<void(Probe&)> afterPost;

  virtual const char* stateName() const = 0;
  void log(const std::string& what) { journal.push_back(std::string(stateName()) + "." + what); }
  // Found through the component's own object, so a probe has to sit on the same object as its
  // manager.
  StateManager* manager() const { return getComponent<StateManager>(); }

  // The manager calls this for listed states at start, disabled ones too, so GetName already works
  // when a hook first receives a state that has never been on.
  void Init() override {
    name = stateName();
    log("Init");
  }
  void onEnable() override {
    BaseState::onEnable();
    // Logged after the base call, so anything that call sets off appears in the journal before
    // "enable".
    log("enable");
    DoNext.Register(this, "Next");
  }
  void onDisable() override {
    log("disable");
    // Leaves the request event together with the state. Otherwise a state that is no longer
    // current would go on answering `go`.
    DoNext.Unregister();
  }
  // Passes the event's list on as the transition's arguments. The result is ignored: a state
  // without the requested transition simply stays where it is.
  void Next(const Objs& objs) { manager()->DoTransition(this, requests, objs); }
  void PreEntryNewTransition(IState* next) override {
    log("PreEntry(" + next->GetName() + ")");
    // The state being left switches itself off here, before the target is enabled, which puts
    // "disable" directly after "PreEntry" in the journal. An EXIT has no target and skips this
    // hook, yet the state is still disabled.
    manager()->DisableCurrentState(this);
  }
  void PostEntryNewTransition(IState* next) override { log("PostEntry(" + next->GetName() + ")"); }
  // Pre and Post run on the state being entered and name the one being left. The two Entry hooks
  // run on the state being left and name the next one; they get no argument list.
  void PreTransition(IState* previous, const Objs& objs) override {
    log("Pre(" + previous->GetName() + ")");
    hookArgs.push_back(objs);
  }
  void PostTransition(IState* previous, const Objs& objs) override {
    log("Post(" + previous->GetName() + ")");
    hookArgs.push_back(objs);
    // Comes after the journal entry, so the hooks of a nested transition are listed behind this
    // one.
    if (afterPost) afterPost(*this);
  }
};

template <char C>
class ProbeOf : public Probe {
 public:
  const char* stateName() const override {
    // Static, so the returned pointer stays valid after the call; each letter's instantiation has
    // its own array.
    static const char n[] = {C, 0};
    return n;
  }
};
using A = ProbeOf<'A'>;
using B = ProbeOf<'B'>;
using C = ProbeOf<'C'>;
using P = ProbeOf<'P'>;
// Another class whose state would also call itself "A".
class SubA : public A {};

// Registered in the same name space as the probes but not a state, so a lookup by its name must
// find nothing.
class NotAState : public engine::Component {};

// Records the enter events it is joined to.
class Watcher : public engine::Component {
 public:
  std::string label;
  std::vector<Objs> received;
  void Entered(const Objs& objs) {
    journal.push_back(label);
    received.push_back(objs);
  }
};

StateEntry state(std::string name, bool initial, Transitions transitions = {}) {
  return StateEntry{std::move(name), initial, std::move(transitions)};
}

void registerProbes() {
  auto& r = engine::registry();
  // Base types go in before the types that name them as base: BaseState here, then Probe, then the
  // letters, and A before SubA.
  registerStateTypes(r);
  // Abstract because stateName is pure virtual. The field and the handler are declared once here,
  // and scene files can set DoNext on StateTest.A or StateTest.B through it.
  r.type<Probe, Tamsel::State::BaseState>("StateTest.Probe")
      .abstract()
      .field<&Probe::DoNext>("DoNext")
      .handler<&Probe::Next>("Next");
  r.type<A, Probe>("StateTest.A");
  r.type<B, Probe>("StateTest.B");
  r.type<C, Probe>("StateTest.C");
  r.type<P, Probe>("StateTest.P");
  r.type<SubA, A>("StateTest.SubA");
  r.type<NotAState, engine::Component>("StateTest.NotAState");
  r.type<Watcher, engine::Component>("StateTest.Watcher").handler<&Watcher::Entered>("Entered");
}

class StateMachine : public testing_support::Headless {
 public:
  StateMachine() {
    registerProbes();
    // The journal is global and outlives a test, so entries of the previous one must go.
    journal.clear();
  }

  struct Machine {
    engine::SceneObject* object = nullptr;
    StateManager* manager = nullptr;
    std::map<std::string, Probe*> states;
    // Uses at(), so a letter that was not built throws instead of adding a null probe to the map.
    Probe& operator[](const std::string& n) { return *states.at(n); }
    // Names come in the order the states became current: with A and C on, moving A to B gives C,
    // B.
    std::vector<std::string> current() const { return manager->currentStateMap.names(); }
  };

  // A manager with the given table and one disabled probe per letter of `components`, started by
  // one frame. Every probe listens to `go()` through DoNext.
  Machine build(std::vector<StateEntry> list, const std::string& components,
                bool resetOnDisable = false) {
    Machine m;
    // The counter gives every machine its own object name, since some tests build several.
    m.object = &object("machine" + std::to_string(machines_++));
    m.object->setActive(false);  // nothing runs until the whole machine is assembled
    m.manager = &m.object->addComponent<StateManager>();
    m.manager->nameSpace = "StateTest";
    m.manager->stateList = std::move(list);
    m.manager->resetOnDisable = resetOnDisable;
    // Letters other than A, B, C and P would leave `p` null for the calls below. A state may be in
    // the table without a letter here, which is how a missing component is set up.
    for (char c : components) {
      Probe* p = nullptr;
      switch (c) {
        case 'A':
          p = &m.object->addComponent<A>();
          break;
        case 'B':
          p = &m.object->addComponent<B>();
          break;
        case 'C':
          p = &m.object->addComponent<C>();
          break;
        case 'P':
          p = &m.object->addComponent<P>();
          break;
      }
      // Switched off before the object goes active, so that it is the manager and not the
      // activation that turns states on.
      p->setEnabled(false);
      EventData d;
      // The probes share one speaker, so a raise of `go` reaches whichever of them are enabled.
      // Listener and handler come from Register in onEnable.
      d.speaker = &go();
      d.eventName = "OnResponse";
      p->DoNext.list.push_back(d);
      m.states[std::string(1, c)] = p;
    }
    m.object->setActive(true);
    step();
    return m;
  }

  EventObject& go() {
    // Created on first use and then kept, so several machines in one test hear the same asset.
    if (!go_) go_ = &rt().assets().create<EventObject>("go");
    return *go_;
  }

  // Joins a watcher labelled "<state>.entered" to the state's OnStateEnterEvent, and one
  // labelled "<state>.asset" to an OnStateEnter asset it gives the state.
  std::pair<Watcher*, Watcher*> watch(Probe& s) {
    auto& o = object(std::string("watchers of ") + s.stateName());
    auto& named = o.addComponent<Watcher>();
    named.label = std::string(s.stateName()) + ".entered";
    EXPECT_TRUE(EventController::EventLinker(&named, &s, "OnStateEnterEvent", "Entered"));
    auto& viaAsset = o.addComponent<Watcher>();
    viaAsset.label = std::string(s.stateName()) + ".asset";
    auto& asset = rt().assets().create<EventObject>(std::string("enter ") + s.stateName());
    // The asset has to be on the state before the state is entered, or that entry has nothing to
    // raise.
    s.OnStateEnter = &asset;
    EXPECT_TRUE(EventController::EventLinker(&viaAsset, &asset, "OnResponse", "Entered"));
    return {&named, &viaAsset};
  }

 private:
  EventObject* go_ = nullptr;
  int machines_ = 0;
};

using Strings = std::vector<std::string>;

TEST_F(StateMachine, StartInitialisesEveryStateThenEnablesTheInitialOnesInListOrder) {
  // The table order C, B, A differs from the component order A, B, C, so the journal shows that
  // the table decides. B is initialised too but stays off, as it is not initial.
  Machine m = build({state("C", true), state("B", false), state("A", true)}, "ABC");
  EXPECT_EQ(journal, (Strings{"C.Init", "B.Init", "A.Init", "C.enable", "A.enable"}));
  EXPECT_EQ(m.current(), (Strings{"C", "A"}));
  EXPECT_EQ(m.manager->initStateMap.names(), (Strings{"C", "A"}));
  EXPECT_TRUE(m["A"].enabled());
  EXPECT_TRUE(m["C"].enabled());
  EXPECT_FALSE(m["B"].enabled());
  EXPECT_EQ(m["B"].GetName(), "B");
}

TEST_F(StateMachine, ACycleRunsItsHooksInOrderAndHandsTheListOnlyToTheTargetsHooks) {
  Machine m = build({state("A", true, {{"next", "B"}}), state("B", false)}, "AB");
  // Joined after the machine has started, so the watchers see only the transition below.
  auto [entered, viaAsset] = watch(m["B"]);
  journal.clear();
  go().Invoke(Objs{"level", 3});
  // B's Pre hook runs while A is still on. A then switches itself off, B's enter asset is raised
  // before its named event, and B's Post closes the cycle.
  EXPECT_EQ(journal, (Strings{"B.Pre(A)", "A.PreEntry(B)", "A.disable", "B.asset", "B.entered",
                              "B.enable", "A.PostEntry(B)", "B.Post(A)"}));
  EXPECT_EQ(m.current(), (Strings{"B"}));
  ASSERT_EQ(m["B"].hookArgs.size(), 2u);
  for (const Objs& got : m["B"].hookArgs)
    EXPECT_EQ(got.values(), (Objs{"level", 3}).values());
  ASSERT_EQ(entered->received.size(), 1u);
  // The enter events carry an empty list, present but without values; "level" and 3 go only to B's
  // own hooks.
  EXPECT_TRUE(entered->received[0].empty());
  EXPECT_FALSE(entered->received[0].isAbsent());
  EXPECT_TRUE(viaAsset->received[0].empty());

  // A unregistered when it left; B now hears the request but has no "next".
  journal.clear();
  go().Invoke(Objs{});
  EXPECT_EQ(journal, Strings{});
  EXPECT_EQ(m.current(), (Strings{"B"}));
}

TEST_F(StateMachine, DoTransitionOutcomes) {
  struct Case {
    const char* what;
    // Gets a machine built fresh for its case, so the outcomes do not depend on the order of the
    // cases.
    std::function<bool(Machine&)> request;
    bool result;
    Strings current;
    Strings journal;
  };
  // EXIT is a target with no state behind it: no hook runs, only the disable. Refused requests
  // return false and leave both the journal and the current states untouched. A self-transition
  // runs the full cycle with A in both roles.
  const std::vector<Case> cases = {
      {"a name mapped to EXIT leaves without entering",
       [](Machine& m) { return m.manager->DoTransition(&m["A"], "quit", Objs{}); },
       true,
       {},
       {"A.disable"}},
      {"a name the table lacks changes nothing",
       [](Machine& m) { return m.manager->DoTransition(&m["A"], "doNothing", Objs{}); },
       false,
       {"A"},
       {}},
      {"a state that is not current cannot leave",
       [](Machine& m) { return m.manager->DoTransition(&m["B"], "back", Objs{}); },
       false,
       {"A"},
       {}},
      {"a self-transition leaves and enters again",
       [](Machine& m) { return m.manager->DoTransition(&m["A"], "again", Objs{}); },
       true,
       {"A"},
       {"A.Pre(A)", "A.PreEntry(A)", "A.disable", "A.enable", "A.PostEntry(A)", "A.Post(A)"}},
      {"a target state's name serves as the transition name",
       [](Machine& m) { return m.manager->DoTransition(&m["A"], &m["B"], Objs{}); },
       true,
       {"B"},
       {"B.Pre(A)", "A.PreEntry(B)", "A.disable", "B.enable", "A.PostEntry(B)", "B.Post(A)"}},
      {"no current state is no request",
       [](Machine& m) { return m.manager->DoTransition(nullptr, "quit", Objs{}); },
       false,
       {"A"},
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The overload that takes a state looks for a transition with that state's name, so {"B", "B"}
    // is what lets the request for &B succeed.
    Machine m = build({state("A", true, {{"quit", "EXIT"}, {"again", "A"}, {"B", "B"}}),
                       state("B", false, {{"back", "A"}})},
                      "AB");
    journal.clear();
    EXPECT_EQ(k.request(m), k.result);
    EXPECT_EQ(m.current(), k.current);
    EXPECT_EQ(journal, k.journal);
    // Being enabled and being current must agree after any outcome, whether the request was
    // granted or refused.
    EXPECT_EQ(m["A"].enabled(), m.manager->currentStateMap.contains("A"));
  }
}

TEST_F(StateMachine, ParallelStatesMoveIndependently) {
  // C has a second way out, "solo", which A lacks, so it can leave without A being asked by the
  // same name.
  Machine m = build({state("A", true, {{"next", "B"}}), state("B", false, {{"next", "C"}}),
                     state("C", true, {{"next", "EXIT"}, {"solo", "EXIT"}})},
                    "ABC");
  ASSERT_EQ(m.current(), (Strings{"A", "C"}));

  EXPECT_TRUE(m.manager->DoTransition(&m["C"], "solo", Objs{}));
  EXPECT_EQ(m.current(), (Strings{"A"}));
  EXPECT_TRUE(m["A"].enabled());

  // Puts C back without a transition, so that the next pass finds two states that know "next".
  m.manager->AddCurrentState(&m["C"]);
  ASSERT_EQ(m.current(), (Strings{"A", "C"}));
  // One pass over A and C: B, entered during the pass, is not asked (else it would go on to C).
  EXPECT_TRUE(m.manager->DoMultipleTransition("next", Objs{}));
  EXPECT_EQ(m.current(), (Strings{"B"}));
  // Reports whether some state moved: B is the only one current and has no such transition.
  EXPECT_FALSE(m.manager->DoMultipleTransition("unknown", Objs{}));
  EXPECT_FALSE(m["C"].enabled());
}

TEST_F(StateMachine, AStateMayPassStraightThroughFromItsPostTransition) {
  Machine m = build(
      {state("A", true, {{"next", "P"}}), state("P", false, {{"next", "B"}}), state("B", false)},
      "APB");
  // By the time this hook runs, P is already current and A is off, so a request made by P is
  // accepted.
  m["P"].afterPost = [](Probe& p) { EXPECT_TRUE(p.manager()->DoTransition(&p, "next", Objs{})); };
  journal.clear();
  // P joins `go` while this raise is running and is not called by it, so only afterPost carries P
  // on to B. The journal shows the first cycle complete before the second starts.
  go().Invoke(Objs{});
  EXPECT_EQ(m.current(), (Strings{"B"}));
  EXPECT_FALSE(m["P"].enabled());
  EXPECT_EQ(journal, (Strings{"P.Pre(A)", "A.PreEntry(P)", "A.disable", "P.enable",
                              "A.PostEntry(P)", "P.Post(A)", "B.Pre(P)", "P.PreEntry(B)",
                              "P.disable", "B.enable", "P.PostEntry(B)", "B.Post(P)"}));
}

TEST_F(StateMachine, DisablingTheManagerResetsItOnlyWhenAsked) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset);
    Machine m = build(
        {state("A", true, {{"next", "B"}}), state("B", false, {{"next", "C"}}), state("C", true)},
        "ABC", reset);
    // A moves to B. B is not asked in the same pass and C has no "next", so C keeps its place and
    // B is added behind it.
    EXPECT_TRUE(m.manager->DoMultipleTransition("next", Objs{}));
    ASSERT_EQ(m.current(), (Strings{"C", "B"}));
    m.manager->setEnabled(false);
    // A reset drops B and goes back to the initial states in table order, A then C, with A enabled
    // although the manager itself is off. Without it, the states stay as they were.
    if (reset) {
      EXPECT_EQ(m.current(), (Strings{"A", "C"}));
      EXPECT_TRUE(m["A"].enabled());
      EXPECT_FALSE(m["B"].enabled());
    } else {
      EXPECT_EQ(m.current(), (Strings{"C", "B"}));
      EXPECT_TRUE(m["B"].enabled());
    }
  }
}

TEST_F(StateMachine, StatesResolveByExactClassNameBelowTheNameSpace) {
  auto& o = object("lookup");
  auto& manager = o.addComponent<StateManager>();
  auto& sub = o.addComponent<SubA>();
  auto& b = o.addComponent<B>();
  o.addComponent<NotAState>();
  manager.nameSpace = "StateTest";
  EXPECT_EQ(manager.GetIStateComponent("B"), &b);
  // The SubA component would pass a C++ cast to A; the lookup goes by the registered class name
  // and so refuses it.
  EXPECT_EQ(manager.GetIStateComponent("A"), nullptr) << "a subclass is not the class";
  EXPECT_EQ(manager.GetIStateComponent("SubA"), &sub);
  EXPECT_EQ(manager.GetIStateComponent("b"), nullptr);
  EXPECT_EQ(manager.GetIStateComponent("NotAState"), nullptr);
  // The name space is put in front of the given name, so a full name does not match while one is
  // set. Once it is cleared below, only the full name does.
  EXPECT_EQ(manager.GetIStateComponent("StateTest.B"), nullptr);
  manager.nameSpace.clear();
  EXPECT_EQ(manager.GetIStateComponent("StateTest.B"), &b);
  EXPECT_EQ(manager.GetIStateComponent("B"), nullptr);
}

TEST_F(StateMachine, AnIncompleteTableNeverCrashesAndNeverTurnsAMissingTargetIntoAnExit) {
  // "C" has no component; "Bee" is misspelt.
  Machine m = build({state("A", true, {{"typo", "Bee"}, {"toC", "C"}, {"next", "B"}}),
                     state("B", false), state("C", true)},
                    "AB");
  // C is listed as initial but has no component, so it is left out and A starts alone.
  EXPECT_EQ(m.current(), (Strings{"A"}));
  // A target that cannot be found refuses the request before anything is left. Treating it like
  // EXIT would switch A off with no state to follow.
  EXPECT_FALSE(m.manager->DoTransition(&m["A"], "typo", Objs{}));
  EXPECT_FALSE(m.manager->DoTransition(&m["A"], "toC", Objs{}));
  EXPECT_EQ(m.current(), (Strings{"A"}));
  EXPECT_TRUE(m["A"].enabled());

  rt().destroy(&m["B"]);
  // Lets the destruction finish, so the next request meets a listed state whose component is gone.
  step();
  // The map would otherwise keep a pointer to the destroyed probe.
  m.states.erase("B");
  EXPECT_FALSE(m.manager->DoTransition(&m["A"], "next", Objs{}));
  EXPECT_EQ(m.current(), (Strings{"A"}));
}

TEST_F(StateMachine, DestroyingTheMachineWithResetOnDisableIsQuiet) {
  Machine m = build({state("A", true, {{"next", "B"}}), state("B", false)}, "AB", true);
  // Moves on to B first, so that a reset during teardown has something to undo.
  go().Invoke(Objs{});
  rt().destroy(m.object);
  step();
  // Cleared after the teardown, so the check covers only what `go` still reaches: no probe may
  // have stayed joined.
  journal.clear();
  go().Invoke(Objs{});
  EXPECT_EQ(journal, Strings{});
}

TEST_F(StateMachine, TheTableCheckNamesEveryGap) {
  struct Case {
    const char* what;
    std::vector<StateEntry> list;
    std::string components;
    Strings expected;  // one fragment per problem, in order
  };
  // Each faulty table has a single gap, so one problem is expected. In the case of the target
  // outside the list, B does have a component, which shows that the list counts and not the
  // object.
  const std::vector<Case> cases = {
      {"a complete table",
       {state("A", true, {{"next", "B"}, {"quit", "EXIT"}}), state("B", false)},
       "AB",
       {}},
      {"a listed state without its component",
       {state("A", true), state("C", false)},
       "A",
       {"state 'C': no state component of class 'StateTest.C'"}},
      {"a state whose class does not exist",
       {state("A", true), state("Zed", false)},
       "A",
       {"state 'Zed': no class 'StateTest.Zed' is registered"}},
      {"a state listed twice",
       {state("A", true), state("A", false)},
       "A",
       {"state 'A' is listed twice"}},
      {"a target outside the list",
       {state("A", true, {{"next", "B"}})},
       "AB",
       {"state 'A', transition 'next' leads to 'B', which is not in the state list"}},
      {"a transition mapped twice",
       {state("A", true, {{"next", "EXIT"}, {"next", "A"}})},
       "A",
       {"state 'A', transition 'next' is mapped twice"}},
      {"a transition without a target",
       {state("A", true, {{"next", ""}})},
       "A",
       {"state 'A', transition 'next' has no target"}},
      {"no initial state", {state("A", false)}, "A", {"no state is initial"}},
      {"an empty list", {}, "", {"the state list is empty"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto& o = object(k.what);
    // The object is never activated, so the check reads a machine that has not started.
    o.setActive(false);
    auto& manager = o.addComponent<StateManager>();
    manager.nameSpace = "StateTest";
    manager.stateList = k.list;
    for (char c : k.components) {
      engine::Component* s = nullptr;
      if (c == 'A') s = &o.addComponent<A>();
      if (c == 'B') s = &o.addComponent<B>();
      // An enabled state is a problem of its own and would add an extra entry to the result.
      s->setEnabled(false);
    }
    Strings problems = Tamsel::State::CheckStateTable(manager);
    // Stops here on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(problems.size(), k.expected.size()) << ::testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
      // Looks for a fragment, so the message may have other text around it.
      EXPECT_NE(problems[i].find(k.expected[i]), std::string::npos) << problems[i];
    }
  }
}

TEST_F(StateMachine, TheTableCheckWantsStatesDisabledUntilTheManagerStarts) {
  auto& o = object("enabled");
  o.setActive(false);
  auto& manager = o.addComponent<StateManager>();
  manager.nameSpace = "StateTest";
  manager.stateList = {state("A", true)};
  // Left enabled on purpose, as addComponent delivers it; this is the only problem in the table.
  o.addComponent<A>();
  Strings problems = Tamsel::State::CheckStateTable(manager);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("state 'A' is enabled in the scene"), std::string::npos);
  o.setActive(true);
  step();
  EXPECT_TRUE(Tamsel::State::CheckStateTable(manager).empty())
      << "a started machine's states may be on";
}

class StateMachineContent : public testing_support::HeadlessWithContent {
 public:
  StateMachineContent() {
    registerProbes();
    journal.clear();
  }
};

TEST_F(StateMachineContent, AMachineRunsFromItsSceneFile) {
  content().write("assets/state/go.json", R"({"class": "Tamsel.Events.EventObject"})");
  // B gives no "initial" and so starts off. Both components are disabled in the file, as the table
  // check requires before the start.
  content().write("scenes/StateMachine.json", R"({"objects": [{"id": "m", "name": "Machine",
    "components": [
      {"class": "Tamsel.State.StateManager", "fields": {"nameSpace": "StateTest",
        "resetOnDisable": true,
        "stateList": [
          {"name": "A", "initial": true, "transitionList": [{"transition": "next", "state": "B"}]},
          {"name": "B", "transitionList": [{"transition": "next", "state": "EXIT"}]}]}},
      {"class": "StateTest.A", "enabled": false,
       "fields": {"DoNext": {"list": [{"speaker": "asset:state/go", "eventName": "OnResponse"}]}}},
      {"class": "StateTest.B", "enabled": false,
       "fields": {"DoNext": {"list": [{"speaker": "asset:state/go", "eventName": "OnResponse"}]}}}
    ]}]})");
  auto scene = rt().scenes().load("StateMachine");
  ASSERT_TRUE(scene) << scene.error();
  engine::SceneObject* o = rt().findObject("Machine");
  ASSERT_NE(o, nullptr);
  auto* manager = o->getComponent<StateManager>();
  ASSERT_NE(manager, nullptr);
  // Run before the first step, while the manager has not yet started and states must still be off.
  EXPECT_TRUE(Tamsel::State::CheckStateTable(*manager).empty());
  step();
  EXPECT_EQ(manager->currentStateMap.names(), (Strings{"A"}));
  auto* go = rt().assets().get<EventObject>("state/go");
  ASSERT_NE(go, nullptr);
  // B joins the asset during this raise and is not called by it. If it were, B would go straight
  // on to EXIT and nothing would be current.
  go->Invoke(Objs{});
  EXPECT_EQ(manager->currentStateMap.names(), (Strings{"B"}));
  go->Invoke(Objs{});
  EXPECT_TRUE(manager->currentStateMap.empty());
  // Nothing is current after the EXIT, yet the reset still brings back the initial state A.
  manager->setEnabled(false);
  EXPECT_EQ(manager->currentStateMap.names(), (Strings{"A"}));
}

// The content check builds scenes that never go live; the table check must work there.
TEST_F(StateMachineContent, TheTableCheckReadsASceneThatNeverWentLive) {
  content().write("scenes/Scratch.json", R"({"objects": [{"name": "Machine", "components": [
      {"class": "Tamsel.State.StateManager", "fields": {"nameSpace": "StateTest", "stateList": [
        {"name": "A", "initial": true, "transitionList": [{"transition": "next", "state": "B"}]}]}},
      {"class": "StateTest.A", "enabled": false}]}]})");
  // Created directly and not through the scene manager, and no frame is stepped, so the check can
  // rely only on the loaded fields and components.
  engine::Scene scratch("check", 0);
  engine::ContentLoader loader(rt().assets());
  ASSERT_TRUE(loader.loadSceneFile(scratch, content().dir() + "/scenes/Scratch.json",
                                   "scenes/Scratch.json"));
  ASSERT_EQ(scratch.rootObjects().size(), 1u);
  auto* manager = scratch.rootObjects()[0]->getComponent<StateManager>();
  ASSERT_NE(manager, nullptr);
  // The only problem is the target: A has its component and is disabled, but B is missing from the
  // list.
  Strings problems = Tamsel::State::CheckStateTable(*manager);
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("'next' leads to 'B', which is not in the state list"),
            std::string::npos);
}

}  // namespace
