/*
 * Runs a state machine whose states are components on the manager's own scene object. At start the
 * configured list is resolved into a transition table and two ordered maps, the current states and
 * the initial ones. A request then goes through DoTransition, which checks that the asking state
 * is current, looks the name up in that state's table and either drops the state or runs the
 * transition cycle. The current set is changed through AddCurrentState and DisableCurrentState,
 * which also switch the state on or off. CheckStateTable examines the same configuration without
 * running it.
 */
#include "game/core/StateManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <set>
#include <spdlog/spdlog.h>

namespace Tamsel::State {

// IState itself is no engine object as far as the type system knows, so the cast finds out. A
// state that is none, or a null one, stays untracked and get() returns the raw pointer as it is.
StateRef::StateRef(IState* state) : state_(state) {
  if (auto* object = dynamic_cast<engine::Object*>(state)) {
    object_ = object;
    tracked_ = true;
  }
}

IState* StateRef::get() const {
  // A tracked state whose handle has gone empty was destroyed, and state_ must no longer be handed
  // out.
  if (tracked_ && !object_) return nullptr;
  return state_;
}

// A linear search over a vector, which keeps the insertion order that a sorted map would lose.
StateMap::Entries::const_iterator StateMap::find(const std::string& name) const {
  return std::find_if(entries_.begin(), entries_.end(),
                      [&](const auto& e) { return e.first == name; });
}

IState* StateMap::get(const std::string& name) const {
  auto it = find(name);
  return it == entries_.end() ? nullptr : it->second.get();
}

bool StateMap::add(const std::string& name, IState* state) {
  if (contains(name)) return false;
  entries_.emplace_back(name, StateRef(state));
  return true;
}

void StateMap::remove(const std::string& name) {
  auto it = find(name);
  if (it != entries_.end()) entries_.erase(it);
}

// Returns copies, so a caller can walk the names while transitions alter the map.
std::vector<std::string> StateMap::names() const {
  std::vector<std::string> out;
  for (const auto& [name, state] : entries_)
    out.push_back(name);
  return out;
}

// A snapshot without destroyed states; the map may change while the caller loops over it.
std::vector<IState*> StateMap::states() const {
  std::vector<IState*> out;
  for (const auto& [name, state] : entries_) {
    if (IState* s = state.get()) out.push_back(s);
  }
  return out;
}

// With nameSpace "Game", state "Menu" gives "Game.Menu"; with an empty one it stays "Menu",
// without a leading dot.
std::string StateManager::ClassNameOf(const std::string& stateName) const {
  return nameSpace.empty() ? stateName : nameSpace + "." + stateName;
}

IState* StateManager::GetIStateComponent(const std::string& stateName) const {
  const engine::TypeInfo* type = engine::registry().find(ClassNameOf(stateName));
  if (!type) return nullptr;
  // Exactly that class: a subclass registered under another name is another state.
  for (const auto& c : sceneObject().components()) {
    if (!c->isDestroyed() && &c->type() == type) return dynamic_cast<IState*>(c.get());
  }
  return nullptr;
}

// Builds the maps afresh in list order, then enables the initial states. A faulty entry is logged
// and the rest of the table is still built.
void StateManager::onStart() {
  currentStateMap.clear();
  initStateMap.clear();
  stateTransitionMap.clear();
  const std::string& owner = sceneObject().name();
  for (const State& s : stateList) {
    // Creates the row even for a state without transitions or without a component.
    auto& transitions = stateTransitionMap[s.name];
    IState* state = GetIStateComponent(s.name);
    if (!state) {
      spdlog::warn("state machine '{}': no state component of class '{}'; state '{}' cannot run",
                   owner, ClassNameOf(s.name), s.name);
    } else {
      state->Init();
      if (state->GetName() != s.name) {
        spdlog::warn("state machine '{}': the component for state '{}' calls itself '{}'", owner,
                     s.name, state->GetName());
      }
      if (s.initial) {
        initStateMap.add(state->GetName(), state);
        currentStateMap.add(s.name, state);
      }
    }
    for (const StateTransition& t : s.transitionList) {
      std::optional<StateRef> target;  // empty: "EXIT"
      if (t.state != kExitState) {
        // Targets are looked up on the scene object, not in the list, so a state may lead to one
        // listed further down whose Init has not run yet.
        IState* to = GetIStateComponent(t.state);
        // A target that does not resolve must not turn into "EXIT": the name stays unmapped, so
        // requesting it fails like any unknown transition.
        if (!to) {
          spdlog::warn(
              "state machine '{}': transition '{}' of state '{}' leads to '{}', which has "
              "no state component of class '{}'",
              owner, t.transition, s.name, t.state, ClassNameOf(t.state));
          continue;
        }
        target = StateRef(to);
      }
      if (!transitions.emplace(t.transition, target).second) {
        spdlog::warn("state machine '{}': state '{}' maps transition '{}' twice; the first counts",
                     owner, s.name, t.transition);
      }
    }
  }
  // Enabling comes last because a state may request a transition as soon as it is enabled; by then
  // the whole table and the current set are in place.
  started_ = true;
  for (IState* state : initStateMap.states())
    state->EnableState(true);
}

void StateManager::onDisable() {
  // Before onStart there are no resolved states to go back to.
  if (!resetOnDisable || !started_) return;
  // The current states all leave before the initial ones are added. In the other order, a state
  // that is both would be added and then dropped again.
  for (IState* state : currentStateMap.states())
    DisableCurrentState(state);
  for (IState* state : initStateMap.states())
    AddCurrentState(state);
}

bool StateManager::DoTransition(IState* currentState, const std::string& transition,
                                const Objs& objs) {
  if (!currentState) return false;
  const std::string n = currentState->GetName();
  // Being current is judged by name, and the same name selects the row of the table.
  if (!currentStateMap.contains(n)) return false;
  auto table = stateTransitionMap.find(n);
  if (table == stateTransitionMap.end()) return false;
  auto entry = table->second.find(transition);
  if (entry == table->second.end()) return false;
  // An empty optional means "EXIT": the state leaves and nothing is entered. A filled one whose
  // get() is null is a different case, a target destroyed since start, and is refused below.
  if (!entry->second) {
    DisableCurrentState(currentState);
    return true;
  }
  IState* target = entry->second->get();
  if (!target) {
    spdlog::warn("state machine '{}': the target of transition '{}' from '{}' was destroyed",
                 sceneObject().name(), transition, n);
    return false;
  }
  runCycle(currentState, target, objs);
  return true;
}

// The target's name serves as a transition name, and the table decides where it leads. A target
// called "Play" is entered this way if the current state maps a transition "Play" to it.
bool StateManager::DoTransition(IState* currentState, IState* targetState, const Objs& objs) {
  return targetState && DoTransition(currentState, targetState->GetName(), objs);
}

// Nothing here removes `from` from the current set. Unless one of its hooks does so, both states
// are current afterwards.
void StateManager::runCycle(IState* from, IState* to, const Objs& objs) {
  to->PreTransition(from, objs);
  from->PreEntryNewTransition(to);
  AddCurrentState(to);
  from->PostEntryNewTransition(to);
  to->PostTransition(from, objs);
}

bool StateManager::DoMultipleTransition(const std::string& transition, const Objs& objs) {
  bool any = false;
  // Works from a copy of the names. If A and B are current and A's transition enters C, B is still
  // asked but C is not; if it also removes B, the lookup below returns null and B is skipped.
  for (const std::string& name : currentStateMap.names()) {
    IState* state = currentStateMap.get(name);  // null once it left during the pass
    if (state && DoTransition(state, transition, objs)) any = true;
  }
  return any;
}

bool StateManager::DoMultipleTransition(IState* state, const Objs& objs) {
  return state && DoMultipleTransition(state->GetName(), objs);
}

void StateManager::AddCurrentState(IState* state) {
  if (!state) return;
  // Added before it is enabled, so a transition requested while enabling finds the state current.
  // If the name is there already the entry is kept, and the state is enabled all the same.
  currentStateMap.add(state->GetName(), state);
  state->EnableState(true);
}

void StateManager::DisableCurrentState(IState* state) {
  if (!state) return;
  // The state still counts as current while it is being disabled, and is dropped afterwards.
  state->EnableState(false);
  currentStateMap.remove(state->GetName());
}

// Works in two passes: the first checks the states and collects their names, the second checks
// transitions against the full set, so that leading to a state further down the list is no
// problem.
std::vector<std::string> CheckStateTable(const StateManager& manager) {
  std::vector<std::string> problems;
  const auto& list = manager.stateList;
  if (list.empty()) problems.push_back("the state list is empty");

  std::set<std::string> listed;
  bool anyInitial = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const State& s = list[i];
    anyInitial = anyInitial || s.initial;
    const std::string state = "state '" + s.name + "'";
    if (s.name.empty()) {
      // An unnamed state is reported by its position, counted from 0.
      problems.push_back("state #" + std::to_string(i) + " has no name");
    } else if (!listed.insert(s.name).second) {
      problems.push_back(state + " is listed twice");
      // The first entry of that name has had the component checks already. The repeated entry's
      // initial flag was still counted above.
      continue;
    }
    const std::string cls = manager.ClassNameOf(s.name);
    const engine::TypeInfo* type = engine::registry().find(cls);
    IState* component = manager.GetIStateComponent(s.name);
    if (!type) {
      problems.push_back(state + ": no class '" + cls + "' is registered");
    } else if (!component) {
      problems.push_back(state + ": no state component of class '" + cls +
                         "' on the manager's object");
    } else if (!manager.hasStarted()) {
      // Checked before start only, since afterwards enabled states are normal. The cast is needed
      // because the enabled flag belongs to Component, not to IState.
      if (auto* c = dynamic_cast<engine::Component*>(component); c && c->enabled()) {
        problems.push_back(state +
                           " is enabled in the scene; states start disabled and the manager "
                           "enables the initial ones");
      }
    }
  }
  // An empty list has its own message, so this one is held back.
  if (!list.empty() && !anyInitial) {
    problems.push_back("no state is initial, so the machine starts with no current state");
  }

  for (const State& s : list) {
    std::set<std::string> names;
    for (const StateTransition& t : s.transitionList) {
      const std::string where = "state '" + s.name + "', transition '" + t.transition + "'";
      if (t.transition.empty())
        problems.push_back("state '" + s.name + "' has a transition with no name");
      // One message at most from this chain: a repeated name hides a missing or unknown target. An
      // empty name is reported separately above, and two empty names in one state also count as a
      // repeat.
      if (!names.insert(t.transition).second) {
        problems.push_back(where + " is mapped twice");
      } else if (t.state.empty()) {
        problems.push_back(where + " has no target (a state name or \"EXIT\")");
      } else if (t.state != kExitState && !listed.count(t.state)) {
        problems.push_back(where + " leads to '" + t.state + "', which is not in the state list");
      }
    }
  }
  return problems;
}

void StateTransition::reflect(engine::TypeRegistry& r) {
  r.type<StateTransition>("Tamsel.State.StateTransition")
      .field<&StateTransition::transition>("transition")
      .field<&StateTransition::state>("state");
}

void State::reflect(engine::TypeRegistry& r) {
  r.type<State>("Tamsel.State.State")
      .field<&State::name>("name")
      .field<&State::initial>("initial")
      .field<&State::transitionList>("transitionList");
}

// Just the configuration is registered; the maps and the started flag are run-time data.
void StateManager::reflect(engine::TypeRegistry& r) {
  r.type<StateManager, engine::Component>("Tamsel.State.StateManager")
      .field<&StateManager::resetOnDisable>("resetOnDisable")
      .field<&StateManager::nameSpace>("nameSpace")
      .field<&StateManager::stateList>("stateList");
}

}  // namespace Tamsel::State
