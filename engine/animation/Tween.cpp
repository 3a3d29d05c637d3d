/*
 * Keeps a list of tweens and, step by step, writes their eased values to the transforms they
 * target. move(), moveY() and scale() append an entry through start(); advance() walks the list,
 * step() turns elapsed time into a value, and evaluate() shapes the progress. Cancelling and
 * finishing only mark an entry as over, and advance() removes marked entries after its walk, so
 * the queries have to skip them. The list stays in starting order, which decides whose write comes
 * last when tweens share a value.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Four parabolas that meet at 1. Since n equals d * d, the first reaches n / (d * d) = 1 at t = 1
// / d. The second is centred on 1.5 / d with its lowest value at 0.75, and half a unit of 1 / d to
// either side adds 0.25, again giving 1. Changing one constant alone breaks these joints.
float bounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  const auto arc = [&](float centre, float top) { return n * (t - centre) * (t - centre) + top; };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return arc(1.5f / d, 0.75f);
  if (t < 2.5f / d) return arc(2.25f / d, 0.9375f);
  return arc(2.625f / d, 0.984375f);
}

}  // namespace

float evaluate(Ease ease, float t) {
  constexpr float pi = std::numbers::pi_v<float>;
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * pi)) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutBack: {
      constexpr float c = 1.70158f;
      const float u = t - 1;
      // u runs from -1 to 0, giving 1 - (c + 1) + c = 0 at the start and 1 at the end. In between
      // it passes the target: at t = 0.5 the result is about 1.088.
      return 1 + (c + 1) * u * u * u + c * u * u;
    }
    case Ease::OutBounce:
      return bounceOut(t);
  }
  return t;  // a value outside the enumeration (bad content is rejected earlier) runs linear
}

Tweens& Tweens::current() {
  AnimationSystem* system = Runtime::current().subsystem<AnimationSystem>();
  ENGINE_ASSERT(system, "no AnimationSystem in this runtime: call engine::installSubsystems");
  return system->tweens();
}

TweenId Tweens::move(Transform& target, Vec3 to, float duration, TweenOptions options) {
  return start(Kind::Position, target, to, duration, std::move(options));
}

TweenId Tweens::moveY(Transform& target, float toY, float duration, TweenOptions options) {
  // Only the y of this vector is used; step() takes x and z from the transform on each write, so
  // other code may move those meanwhile.
  return start(Kind::Height, target, {0, toY, 0}, duration, std::move(options));
}

TweenId Tweens::scale(Transform& target, Vec3 to, float duration, TweenOptions options) {
  return start(Kind::Scale, target, to, duration, std::move(options));
}

TweenId Tweens::start(Kind kind, Transform& target, Vec3 to, float duration,
                      TweenOptions&& options) {
  // The increment comes first, so the first id is 1 and 0 remains the empty id.
  const TweenId id{++lastId_};
  const float delay = options.delay > 0 ? options.delay : 0;  // also when NaN
  // The delay is stored as negative elapsed time, so one counter serves both the wait and the run.
  // `from` stays empty until step() reads it.
  tweens_.push_back(Tween{id,
                          kind,
                          false,
                          false,
                          Ref<Transform>(&target),
                          {},
                          to,
                          duration,
                          -delay,
                          std::move(options)});
  return id;
}

// Marks instead of erasing, because this may be called from a completion call while advance() is
// walking the list by index.
void Tweens::cancel(TweenId id) {
  for (Tween& t : tweens_) {
    if (t.id == id) t.over = true;
  }
}

void Tweens::cancelAll(const SceneObject& object) {
  const Transform* transform = &object.transform();
  for (Tween& t : tweens_) {
    if (t.target.get() == transform) t.over = true;
  }
}

bool Tweens::isRunning(TweenId id) const {
  return id && std::any_of(tweens_.begin(), tweens_.end(),
                           [&](const Tween& t) { return t.id == id && !t.over; });
}

bool Tweens::isTweening(const SceneObject& object) const {
  const Transform* transform = &object.transform();
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return !t.over && t.target.get() == transform; });
}

std::size_t Tweens::count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.over; }));
}

void Tweens::advance(float scaledDelta, float unscaledDelta) {
  // Completion calls may start tweens (appended, first stepped next frame) or cancel them (marked
  // over), so walk by index and hold no reference across a call.
  const std::size_t n = tweens_.size();
  // Stops at the count taken before the walk, so a completion call that keeps starting tweens
  // cannot prolong this step.
  for (std::size_t i = 0; i < n; ++i) {
    Tween& tween = tweens_[i];
    // Catches tweens that an earlier completion call in this same walk has cancelled.
    if (tween.over) continue;
    Transform* target = tween.target.get();
    if (!target) {
      tween.over = true;
      continue;
    }
    if (!step(tween, *target, tween.options.unscaledTime ? unscaledDelta : scaledDelta)) continue;
    // Set before the completion call, so that isRunning() and count() no longer include this tween
    // when asked from inside it.
    tween.over = true;
    // The function is moved out of the entry first: a tween started by the call may reallocate the
    // list, which would otherwise destroy the function while it runs.
    if (std::function<void()> done = std::move(tween.options.onComplete)) done();
  }
  // Erasing keeps the order of the rest, on which the rule that the last started tween wins
  // depends.
  std::erase_if(tweens_, [](const Tween& t) { return t.over; });
}

bool Tweens::step(Tween& tween, Transform& t, float delta) {
  tween.elapsed += delta;
  // Time beyond the delay counts towards the tween: with a delay of 0.5 and steps of 0.2, the
  // third step leaves -0.1 and the fourth begins the tween at 0.1.
  if (tween.elapsed < 0) return false;
  const auto apply = [&](Vec3 v) {
    switch (tween.kind) {
      case Kind::Position:
        t.setLocalPosition(v);
        break;
      case Kind::Height: {
        Vec3 p = t.localPosition();
        p.y = v.y;
        t.setLocalPosition(p);
        break;
      }
      case Kind::Scale:
        t.setLocalScale(v);
        break;
    }
  };
  // Read once, on the first step past the delay, so movement during the wait is taken into
  // account. Reading it on later steps would ease from the tween's own output.
  if (!tween.begun) {
    tween.begun = true;
    tween.from = tween.kind == Kind::Scale ? t.localScale() : t.localPosition();
  }
  const float d = tween.duration;
  // Written as a negation so that a NaN duration also ends here. It comes before the ping-pong
  // branch, which divides by d.
  if (!(d > 0)) {
    apply(tween.to);
    return true;
  }
  if (tween.options.pingPong) {
    // Kept within one round trip so that an endless tween does not lose precision.
    if (tween.elapsed >= 2 * d) tween.elapsed = std::fmod(tween.elapsed, 2 * d);
    const float phase = tween.elapsed / d;
    // The way back mirrors the way out, easing included. With d = 0.5, an elapsed time of 0.8
    // gives phase 1.6 and evaluates the curve at 0.4.
    apply(lerp(tween.from, tween.to, evaluate(tween.options.ease, phase <= 1 ? phase : 2 - phase)));
    return false;
  }
  if (tween.elapsed >= d) {
    // Writes the target itself, not a curve result, so the end value carries no rounding error
    // when the completion call runs.
    apply(tween.to);
    return true;
  }
  apply(lerp(tween.from, tween.to, evaluate(tween.options.ease, tween.elapsed / d)));
  return false;
}

void Tweens::reflect(TypeRegistry& r) {
  // The numbers follow the order of the enumerators in the header, which have no explicit values;
  // inserting one there shifts those after it.
  r.enumeration<Ease>("engine.Ease", {{"Linear", 0},
                                      {"InSine", 1},
                                      {"OutSine", 2},
                                      {"InOutSine", 3},
                                      {"InQuad", 4},
                                      {"OutQuad", 5},
                                      {"InOutQuad", 6},
                                      {"OutBack", 7},
                                      {"OutBounce", 8}});
}

}  // namespace engine
