// The state graph an Animator runs: parameters, states that each play a clip, and transitions
// between them on parameter conditions, optionally after an exit time.
//
//   {"class": "engine.AnimatorController", "fields": {
//     "parameters": [{"name": "Open", "type": "Bool"}],
//     "states": [{"name": "Hidden"}, {"name": "Cover", "clip": "asset:animation/CurtainCover"}],
//     "transitions": [{"from": "Hidden", "to": "Cover",
//                      "conditions": [{"parameter": "Open", "mode": "If"}]}]}}
//
// `from` "*" is any state (never the transition's own target). Transitions switch at once; there
// is no blending. The first state is the default unless `defaultState` names another.
#pragma once

#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType : std::int32_t { Bool = 0, Trigger = 1, Float = 2 };

// If / IfNot test a bool (If also a trigger, which the transition then consumes); Greater / Less
// compare a float with the threshold.
enum class AnimatorConditionMode : std::int32_t { If = 0, IfNot = 1, Greater = 2, Less = 3 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultBool = false;
  float defaultFloat = 0;
  static void reflect(TypeRegistry& r);
};

struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;  // none: the state holds the pose and fires nothing
  float speed = 1;
  static void reflect(TypeRegistry& r);
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
  static void reflect(TypeRegistry& r);
};

struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;  // in clip lengths since the state began
  static void reflect(TypeRegistry& r);
};

class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;

  static constexpr const char* kAnyState = "*";

  // The graph with names resolved to positions. Built on first use; a controller changed in code
  // after that calls relink().
  struct Condition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
  };
  struct Linked {
    // Unique to each linking in the process: an animator that keeps what it learnt of a graph
    // tells by it that the graph (or its controller) changed.
    std::uint64_t serial = 0;
    int defaultState = -1;
    std::vector<Transition> transitions;  // the sound ones, in content order
    std::vector<std::string> problems;
  };
  const Linked& linked() const;
  void relink() { linked_.reset(); }

  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;

  // What the content gets wrong (unknown names, conditions that do not fit their parameter, a
  // transition that could fire every frame); such transitions are left out of the graph.
  std::vector<std::string> problems() const { return linked().problems; }

  void onEnable() override;
  static void reflect(TypeRegistry& r);

 private:
  Linked link() const;
  mutable std::unique_ptr<Linked> linked_;
};

}  // namespace engine
