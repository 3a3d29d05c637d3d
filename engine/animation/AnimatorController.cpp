/*
 * Resolves the names in a controller's states, parameters and transitions to list positions, and
 * registers the controller's types for reflection. link() builds the graph together with messages
 * about what it could not use; linked() keeps one such result until relink() drops it, so edits to
 * the lists do not reach a kept graph before then. The positions index `states` and `parameters`
 * as they stood at linking, so reordering either list also calls for a relink. onEnable() drops
 * the kept graph and logs the messages of a separate linking.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/TypeBuilder.h"

#include <spdlog/spdlog.h>

namespace engine {

// The first match wins, so of two states with one name the later cannot be reached by name. link()
// relies on this to detect duplicates.
int AnimatorController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The reference stays valid until relink() frees the graph, so callers should not hold it across
// one.
const AnimatorController::Linked& AnimatorController::linked() const {
  if (!linked_) linked_ = std::make_unique<Linked>(link());
  return *linked_;
}

AnimatorController::Linked AnimatorController::link() const {
  // Counting starts at 1, which leaves 0 free to mean "no graph". Every call takes a number, also
  // the uncached one in onEnable(), so serials may skip values; only their being different
  // matters.
  static std::uint64_t links = 0;
  Linked out;
  out.serial = ++links;
  const std::string self = "animator controller '" + (path().empty() ? name() : path()) + "'";
  auto problem = [&](std::string text) { out.problems.push_back(self + ": " + std::move(text)); };

  // A name that resolves to another position has an earlier twin: with "A", "B", "A", position 2
  // finds 0 and is reported. The duplicate stays in the list, so the positions of the others do
  // not shift.
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (findState(states[i].name) != static_cast<int>(i))
      problem("state '" + states[i].name + "' is defined twice");
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (findParameter(parameters[i].name) != static_cast<int>(i)) {
      problem("parameter '" + parameters[i].name + "' is defined twice");
    }
  }
  // An unknown default falls back to the first state.
  out.defaultState = states.empty() ? -1 : 0;
  // The result is -1 only when there are no states at all, even if a default is named; users of
  // the graph have to allow for that.
  if (!defaultState.empty()) {
    if (const int named = findState(defaultState); named >= 0) {
      out.defaultState = named;
    } else {
      problem("default state '" + defaultState + "' does not exist");
    }
  }

  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    const std::string at = "transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
    // `from` starts at -1, which stands for any state, and keeps it when the content says "*".
    Transition made{-1, findState(t.to), {}, t.hasExitTime, t.exitTime};
    bool sound = true;
    if (t.from != kAnyState) {
      made.from = findState(t.from);
      // A failed lookup also gives -1, the mark for any state. Without clearing `sound`, a
      // misspelt source would turn into a transition that leaves from everywhere.
      if (made.from < 0) {
        problem(at + ": no state '" + t.from + "'");
        sound = false;
      }
    }
    if (made.to < 0) {
      problem(at + ": no state '" + t.to + "'");
      sound = false;
    }
    // With nothing to hold it back, such a transition would be ready on every frame.
    if (t.conditions.empty() && !t.hasExitTime) {
      problem(at + ": has neither a condition nor an exit time");
      sound = false;
    }
    for (const AnimatorCondition& c : t.conditions) {
      const int p = findParameter(c.parameter);
      if (p < 0) {
        problem(at + ": no parameter '" + c.parameter + "'");
        sound = false;
        // Skips only this condition, since -1 must not index `parameters`; the remaining ones are
        // still checked, so one linking reports every problem.
        continue;
      }
      const AnimatorParameterType type = parameters[p].type;
      const bool compares =
          c.mode == AnimatorConditionMode::Greater || c.mode == AnimatorConditionMode::Less;
      // A Float takes Greater or Less, a Trigger only If, a Bool If or IfNot. So IfNot on a
      // Trigger and If on a Float are both refused.
      const bool fits = type == AnimatorParameterType::Float ? compares
                        : type == AnimatorParameterType::Trigger
                            ? c.mode == AnimatorConditionMode::If
                            : !compares;
      if (!fits) {
        problem(at + ": the condition on '" + c.parameter + "' does not fit its type");
        sound = false;
      }
      made.conditions.push_back({p, c.mode, c.threshold});
    }
    // One bad condition drops the whole transition, because leaving out just that condition would
    // let it fire more easily. If the second of three is dropped, the third moves to position 1
    // here, while messages keep the content's numbering.
    if (sound) out.transitions.push_back(std::move(made));
  }
  return out;
}

void AnimatorController::onEnable() {
  // Loaded from content: say at once what is wrong. The graph itself links on first use, so a
  // controller made in code may be filled in after it is created.
  relink();
  for (const std::string& p : link().problems)
    spdlog::error("{}", p);
}

void AnimatorParameter::reflect(TypeRegistry& r) {
  // The numbers repeat those of the enum in the header, so the two have to change together.
  r.enumeration<AnimatorParameterType>("engine.AnimatorParameterType",
                                       {{"Bool", 0}, {"Trigger", 1}, {"Float", 2}});
  r.type<AnimatorParameter>("engine.AnimatorParameter")
      .field<&AnimatorParameter::name>("name")
      .field<&AnimatorParameter::type>("type")
      .field<&AnimatorParameter::defaultBool>("defaultBool")
      .field<&AnimatorParameter::defaultFloat>("defaultFloat");
}

void AnimatorState::reflect(TypeRegistry& r) {
  r.type<AnimatorState>("engine.AnimatorState")
      .field<&AnimatorState::name>("name")
      .field<&AnimatorState::clip>("clip")
      .field<&AnimatorState::speed>("speed");
}

void AnimatorCondition::reflect(TypeRegistry& r) {
  r.enumeration<AnimatorConditionMode>("engine.AnimatorConditionMode",
                                       {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}});
  r.type<AnimatorCondition>("engine.AnimatorCondition")
      .field<&AnimatorCondition::parameter>("parameter")
      .field<&AnimatorCondition::mode>("mode")
      .field<&AnimatorCondition::threshold>("threshold");
}

void AnimatorTransition::reflect(TypeRegistry& r) {
  r.type<AnimatorTransition>("engine.AnimatorTransition")
      .field<&AnimatorTransition::from>("from")
      .field<&AnimatorTransition::to>("to")
      .field<&AnimatorTransition::conditions>("conditions")
      .field<&AnimatorTransition::hasExitTime>("hasExitTime")
      .field<&AnimatorTransition::exitTime>("exitTime");
}

// The linked graph is not registered, as it can be rebuilt from these four fields.
void AnimatorController::reflect(TypeRegistry& r) {
  r.type<AnimatorController, DataAsset>("engine.AnimatorController")
      .field<&AnimatorController::parameters>("parameters")
      .field<&AnimatorController::states>("states")
      .field<&AnimatorController::transitions>("transitions")
      .field<&AnimatorController::defaultState>("defaultState");
}

}  // namespace engine
