// Plays an AnimatorController on its scene object: keeps the parameter values, the current state
// and its time, and each frame (AnimationSystem, the frame's animate phase) takes at most one
// transition, advances the state's clip, applies its tracks and fires the events it passed.
//
// Parameters can be set before the animator's first frame; they start at the controller's
// defaults and keep their values while the animator is disabled. Naming a parameter the
// controller lacks, or one of another type, logs a warning and changes nothing.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

struct FieldInfo;

class Animator : public Component {
 public:
  Ref<AnimatorController> controller;
  float speed = 1;            // multiplies every state's speed
  bool unscaledTime = false;  // advance on real time, also while the time scale is 0

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  // A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Starts `state` from its beginning; false (and nothing changes) when there is no such state.
  bool Play(const std::string& state);

  // The state being played; empty before the first frame and without a controller.
  std::string currentState() const;
  // Seconds since the current state began, at its own speed.
  double stateTime() const { return time_; }
  // Clip lengths since the current state began; a state without a clip (or of no length)
  // counts as ended once it has been played for a frame.
  float normalizedTime() const;

  // One animation step of `dt` seconds (before the animator's speed). Called by AnimationSystem.
  void advance(float dt);

  void onEnable() override;
  static void reflect(TypeRegistry& r);

 private:
  struct Parameter {
    AnimatorParameterType type;
    bool on;
    float number;
  };
  struct Target {
    Ref<Component> component;
    const FieldInfo* field;
  };
  // A clip's values at one clip time; those of its empty tracks mean nothing.
  struct Pose {
    Vec3 position, scale;
    Color color;
    Vec2 anchoredPosition;
    float opacity = 0;
  };

  // Binds to the current controller (resetting parameters and state when it changed) and
  // returns it; null without one.
  AnimatorController* bind() const;
  Parameter* parameter(const std::string& name, AnimatorParameterType type, const char* what) const;
  void enter(int state);
  // Takes the first transition that holds. When none does and none waits for its exit time, the
  // graph is settled: no search finds one until a parameter is set or the state changes.
  void takeTransition(const AnimatorController::Linked& graph);
  void unsettle() const { settledOn_ = 0; }
  // Whether `clip`, `time` seconds after it began, has reached the pose it keeps from then on.
  static bool endsAt(const AnimationClip& clip, double time);
  static Pose sample(const AnimationClip& clip, float t);
  void applyPose(const AnimationClip& clip, const Pose& pose);
  void fireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
  void findTargets();

  // Bound lazily, also from the const getters, so that values set before the first frame stick.
  mutable Ref<AnimatorController> bound_;
  mutable std::vector<Parameter> parameters_;
  mutable int state_ = -1;
  double time_ = 0;
  bool fresh_ = true;             // entered, and not yet advanced: events at 0 still fire
  std::uint32_t generation_ = 0;  // bumped on every state entry, so events stop at a switch
  // The serial of the graph the last search found settled; 0 while a search is due.
  mutable std::uint64_t settledOn_ = 0;
  // The end pose of the current state's clip, sampled once it was reached (clip null before):
  // keys changed in code after that apply from the state's next entry.
  struct {
    const AnimationClip* clip = nullptr;
    Pose pose;
  } held_;
  std::vector<Target> alphaTargets_;
  std::vector<Target> colorTargets_;
  std::vector<Target> anchorTargets_;
};

}  // namespace engine
