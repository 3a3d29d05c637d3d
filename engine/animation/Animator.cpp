#include "engine/animation/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Bounds the events one step may fire on a looping clip after a long stall.
constexpr long kMaxLoopsPerStep = 64;

const char* typeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Float:
      return "float";
  }
  return "?";
}

}  // namespace

AnimatorController* Animator::bind() const {
  // By id: a controller that was destroyed reads as none on both sides, as it did when bound.
  AnimatorController* c = controller.get();
  if (bound_.id() != controller.id()) {
    bound_ = controller;
    state_ = -1;
    parameters_.clear();
    if (c) {
      for (const AnimatorParameter& p : c->parameters) {
        parameters_.push_back(
            {p.type, p.type == AnimatorParameterType::Bool && p.defaultBool, p.defaultFloat});
      }
    }
  }
  return c;
}

Animator::Parameter* Animator::parameter(const std::string& name, AnimatorParameterType type,
                                         const char* what) const {
  if (!bind()) {
    spdlog::warn("animator on '{}': {} of parameter '{}' without a controller",
                 sceneObject().name(), what, name);
    return nullptr;
  }
  const int i = controller->findParameter(name);
  if (i < 0 || static_cast<std::size_t>(i) >= parameters_.size() || parameters_[i].type != type) {
    spdlog::warn("animator on '{}': {} of {} parameter '{}', which its controller does not have",
                 sceneObject().name(), what, typeName(type), name);
    return nullptr;
  }
  return &parameters_[i];
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Parameter* p = parameter(name, AnimatorParameterType::Bool, "set"); p && p->on != value) {
    p->on = value;
    unsettle();
  }
}
bool Animator::GetBool(const std::string& name) const {
  const Parameter* p = parameter(name, AnimatorParameterType::Bool, "read");
  return p && p->on;
}
void Animator::SetFloat(const std::string& name, float value) {
  // Compared as values: NaN never equals, so setting it always asks for a search.
  if (Parameter* p = parameter(name, AnimatorParameterType::Float, "set");
      p && !(p->number == value)) {
    p->number = value;
    unsettle();
  }
}
float Animator::GetFloat(const std::string& name) const {
  const Parameter* p = parameter(name, AnimatorParameterType::Float, "read");
  return p ? p->number : 0.f;
}
void Animator::SetTrigger(const std::string& name) {
  if (Parameter* p = parameter(name, AnimatorParameterType::Trigger, "set"); p && !p->on) {
    p->on = true;
    unsettle();
  }
}
void Animator::ResetTrigger(const std::string& name) {
  if (Parameter* p = parameter(name, AnimatorParameterType::Trigger, "reset"); p && p->on) {
    p->on = false;
    unsettle();
  }
}
bool Animator::HasParameter(const std::string& name) const {
  return bind() && controller->findParameter(name) >= 0;
}

bool Animator::Play(const std::string& state) {
  const int i = bind() ? controller->findState(state) : -1;
  if (i < 0) {
    spdlog::warn("animator on '{}': no state '{}' to play", sceneObject().name(), state);
    return false;
  }
  enter(i);
  return true;
}

std::string Animator::currentState() const {
  return bind() && state_ >= 0 ? controller->states[state_].name : std::string();
}

float Animator::normalizedTime() const {
  if (!bind() || state_ < 0) return 0;
  const AnimationClip* clip = controller->states[state_].clip.get();
  if (!clip || !clip->hasLength()) return fresh_ ? 0.f : 1.f;
  return static_cast<float>(time_ / clip->duration);
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  fresh_ = true;
  ++generation_;
  unsettle();
  held_.clip = nullptr;
  findTargets();
}

void Animator::onEnable() {
  findTargets();
}

void Animator::findTargets() {
  alphaTargets_.clear();
  colorTargets_.clear();
  anchorTargets_.clear();
  for (const auto& c : sceneObject().components()) {
    if (c->isDestroyed()) continue;
    const TypeInfo& type = c->type();
    if (const FieldInfo* f = type.field("alpha"); f && f->type == typeid(float)) {
      alphaTargets_.push_back({c.get(), f});
    }
    if (const FieldInfo* f = type.field("color"); f && f->type == typeid(Color)) {
      colorTargets_.push_back({c.get(), f});
    }
    if (const FieldInfo* f = type.field("anchoredPosition"); f && f->type == typeid(Vec2)) {
      anchorTargets_.push_back({c.get(), f});
    }
  }
}

void Animator::takeTransition(const AnimatorController::Linked& graph) {
  // The normalized time never goes back within a state, so a transition skipped only for its
  // exit time is the one thing time alone can make hold.
  bool waiting = false;
  for (const AnimatorController::Transition& t : graph.transitions) {
    if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
    if (t.hasExitTime && normalizedTime() < t.exitTime) {
      waiting = true;
      continue;
    }
    bool holds = true;
    for (const AnimatorController::Condition& c : t.conditions) {
      if (static_cast<std::size_t>(c.parameter) >= parameters_.size()) {
        holds = false;  // parameters added in code after binding
        break;
      }
      const Parameter& p = parameters_[c.parameter];
      switch (c.mode) {
        case AnimatorConditionMode::If:
          holds = p.on;
          break;
        case AnimatorConditionMode::IfNot:
          holds = !p.on;
          break;
        case AnimatorConditionMode::Greater:
          holds = p.number > c.threshold;
          break;
        case AnimatorConditionMode::Less:
          holds = p.number < c.threshold;
          break;
      }
      if (!holds) break;
    }
    if (!holds) continue;
    for (const AnimatorController::Condition& c : t.conditions) {
      if (parameters_[c.parameter].type == AnimatorParameterType::Trigger)
        parameters_[c.parameter].on = false;
    }
    enter(t.to);
    return;
  }
  if (!waiting) settledOn_ = graph.serial;
}

void Animator::advance(float dt) {
  const AnimatorController* bound = bind();
  if (!bound) return;
  const AnimatorController::Linked& graph = bound->linked();
  if (state_ < 0) {
    if (graph.defaultState < 0) return;
    enter(graph.defaultState);
  }
  if (settledOn_ != graph.serial) takeTransition(graph);

  const AnimatorState& state = bound->states[state_];
  double step = static_cast<double>(dt) * speed * state.speed;
  if (!(step > 0)) step = 0;  // no playing backwards; NaN stands still
  const double from = time_;
  time_ += step;
  const bool includeFrom = fresh_;
  fresh_ = false;

  const AnimationClip* clip = state.clip.get();
  if (!clip) return;
  if (clip == held_.clip && endsAt(*clip, time_)) {
    applyPose(*clip, held_.pose);
    return;
  }
  const Pose pose = sample(*clip, clip->clipTime(time_));
  applyPose(*clip, pose);
  // Held before the events fire: one that enters a state lets go.
  if (endsAt(*clip, time_)) held_ = {clip, pose};
  fireEvents(*clip, from, time_, includeFrom);
}

bool Animator::endsAt(const AnimationClip& clip, double time) {
  // At its end a clip that does not loop (or has no length) stays at one clip time, and its
  // events (none lies after the end) are behind it.
  return (!clip.loop || !clip.hasLength()) && time >= std::max(double{clip.duration}, 0.0);
}

Animator::Pose Animator::sample(const AnimationClip& clip, float t) {
  Pose pose;
  if (!clip.position.empty()) pose.position = AnimationClip::sample(clip.position, t);
  if (!clip.scale.empty()) pose.scale = AnimationClip::sample(clip.scale, t);
  if (!clip.color.empty()) pose.color = AnimationClip::sample(clip.color, t);
  if (!clip.anchoredPosition.empty())
    pose.anchoredPosition = AnimationClip::sample(clip.anchoredPosition, t);
  if (!clip.opacity.empty()) pose.opacity = AnimationClip::sample(clip.opacity, t);
  return pose;
}

void Animator::applyPose(const AnimationClip& clip, const Pose& pose) {
  // A transform is set only where it differs: a clip held at its end moves nothing, so what
  // follows poses (physics, interface layout) does not take the object as moved every frame. The
  // targets' fields are plain values, set every frame (what else changed them is set back).
  Transform& t = transform();
  if (!clip.position.empty() && pose.position != t.localPosition())
    t.setLocalPosition(pose.position);
  if (!clip.scale.empty() && pose.scale != t.localScale()) t.setLocalScale(pose.scale);
  const auto setTargets = [](const std::vector<Target>& targets, const auto& value) {
    using T = std::decay_t<decltype(value)>;
    for (const Target& target : targets) {
      if (Component* comp = target.component.get())
        *static_cast<T*>(target.field->address(targetOf(comp))) = value;
    }
  };
  if (!clip.color.empty()) setTargets(colorTargets_, pose.color);
  if (!clip.anchoredPosition.empty()) setTargets(anchorTargets_, pose.anchoredPosition);
  if (!clip.opacity.empty()) setTargets(alphaTargets_, pose.opacity);
}

void Animator::fireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
  if (clip.events.empty()) return;
  const Ref<Animator> self(this);
  const std::uint32_t generation = generation_;
  auto inWindow = [&](double at) { return (includeFrom ? at >= from : at > from) && at <= to; };

  // Every component of the object that offers the operation, in component order. False once the
  // animator has gone, stopped, or switched state: the rest of this clip's events are void then.
  auto fire = [&](const AnimationEvent& e) {
    std::vector<Ref<Component>> receivers;
    for (const auto& c : sceneObject().components())
      receivers.emplace_back(c.get());
    bool received = false;
    for (const Ref<Component>& r : receivers) {
      Component* c = r.get();
      if (!c) continue;
      Value arg = e.argument;
      if (const OperationInfo* op = c->type().operationFor(e.operation, arg)) {
        received = true;
        op->call(targetOf(static_cast<Object*>(c)), arg);
        if (!self || !isActiveAndEnabled() || generation_ != generation) return false;
      }
    }
    if (!received) {
      spdlog::warn("animator on '{}': no component offers '{}' for the event at {} s",
                   sceneObject().name(), e.operation, e.time);
    }
    return true;
  };

  const double length = clip.duration;
  if (!clip.loop || !clip.hasLength()) {
    for (const AnimationEvent& e : clip.events) {
      if (e.time >= 0 && e.time <= std::max(length, 0.0) && inWindow(e.time) && !fire(e)) return;
    }
    return;
  }
  long first = static_cast<long>(std::floor(from / length));
  const long last = static_cast<long>(std::floor(to / length));
  if (last - first > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep;
  for (long loop = first; loop <= last; ++loop) {
    for (const AnimationEvent& e : clip.events) {
      if (e.time < 0 || e.time > length) continue;
      if (inWindow(loop * length + e.time) && !fire(e)) return;
    }
  }
}

void Animator::reflect(TypeRegistry& r) {
  r.type<Animator, Component>("engine.Animator")
      .field<&Animator::controller>("controller")
      .field<&Animator::speed>("speed")
      .field<&Animator::unscaledTime>("unscaledTime")
      .operation<&Animator::SetTrigger>("SetTrigger")
      .operation<&Animator::ResetTrigger>("ResetTrigger")
      .operation<&Animator::Play>("Play");
}

}  // namespace engine
