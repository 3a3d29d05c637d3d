// The reusable state machine: the application's states and each level's states run on one.
//
// A StateManager and its state components sit on one scene object. The states and their
// transition table are content (`stateList`); a state is found by class name, `nameSpace` + "."
// + its name. A state is current exactly while it is enabled, and several may be current at once.
//
// A transition from C to T with argument list `objs` runs, in this order:
//   1. T.PreTransition(C, objs)
//   2. C.PreEntryNewTransition(T)   (by convention C disables itself here and leaves the set)
//   3. AddCurrentState(T)           (T's enable callback raises its enter events, empty list)
//   4. C.PostEntryNewTransition(T)
//   5. T.PostTransition(C, objs)    (T is current already, so it may request a further one)
#pragma once

#include "engine/core/Component.h"
#include "game/core/IState.h"
#include "game/core/State.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tamsel::State {

// A state the manager holds. When the state is an engine object the handle tracks it, so a
// destroyed state reads as gone instead of dangling.
class StateRef {
 public:
  StateRef() = default;
  explicit StateRef(IState* state);
  IState* get() const;

 private:
  IState* state_ = nullptr;
  engine::Ref<engine::Object> object_;
  bool tracked_ = false;
};

// State name to state, kept in the order of insertion: the order in which the machine visits
// its states.
class StateMap {
 public:
  bool contains(const std::string& name) const { return find(name) != entries_.end(); }
  // Null when the name is absent or its state was destroyed.
  IState* get(const std::string& name) const;
  // Adds unless the name is there already; false when it was.
  bool add(const std::string& name, IState* state);
  void remove(const std::string& name);
  void clear() { entries_.clear(); }
  std::vector<std::string> names() const;
  // The live states, in order.
  std::vector<IState*> states() const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  using Entries = std::vector<std::pair<std::string, StateRef>>;
  Entries::const_iterator find(const std::string& name) const;
  Entries entries_;
};

class StateManager : public engine::Component {
 public:
  // Configured in content.
  bool resetOnDisable = false;  // disabling the manager puts it back in its initial states
  std::string nameSpace;        // may be empty
  std::vector<State> stateList;

  // Built at start.
  StateMap currentStateMap;
  StateMap initStateMap;
  // State name to (transition name to target); an empty target is "EXIT".
  std::map<std::string, std::map<std::string, std::optional<StateRef>>> stateTransitionMap;

  // Applies `transition` from `currentState`. False, changing nothing, when the state is not
  // current or its table lacks the name.
  bool DoTransition(IState* currentState, const std::string& transition, const Objs& objs);
  // The same with the target's name as the transition name.
  bool DoTransition(IState* currentState, IState* targetState, const Objs& objs);
  // Applies one transition name to every state current when the pass begins; states entered
  // during the pass are not asked. True when any state made the transition.
  bool DoMultipleTransition(const std::string& transition, const Objs& objs);
  bool DoMultipleTransition(IState* state, const Objs& objs);
  // Makes `state` current (under its GetName(), unless already there) and enables it.
  void AddCurrentState(IState* state);
  // Disables `state` and drops it from the current set.
  void DisableCurrentState(IState* state);
  // The component of exactly the class ClassNameOf(stateName) on this scene object when it is a
  // state; null otherwise.
  IState* GetIStateComponent(const std::string& stateName) const;
  std::string ClassNameOf(const std::string& stateName) const;

  bool hasStarted() const { return started_; }

  void onStart() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  void runCycle(IState* from, IState* to, const Objs& objs);
  bool started_ = false;
};

// Problems of a manager's configuration, one readable sentence each; empty when the table is
// complete: states are named once each and exist as state components on the manager's object,
// transition names are unique per state and lead to "EXIT" or a listed state, some state is
// initial, and (before start) no state component is enabled yet.
std::vector<std::string> CheckStateTable(const StateManager& manager);

}  // namespace Tamsel::State
