// Value tweens of a transform: its local position (all axes, or the height alone) or its local
// scale, eased from the value it has when the tween begins to a target, once or back and forth
// without end.
//
//   Tweens::current().moveY(figure.transform(), top, 0.3f,
//                           {.delay = 0.5f, .ease = Ease::OutQuad, .pingPong = true});
//   Tweens::current().cancelAll(figure);
//
// Tweens advance in the frame's animate phase (AnimationSystem), after the routines, on scaled
// time unless `unscaledTime` is set. A tween whose transform is destroyed ends silently: no
// completion call; an inactive object keeps its tweens running. Several tweens of the same value
// may run; the one started last wins each frame.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class TypeRegistry;

// Easing curves, registered as "engine.Ease" so content can name them.
enum class Ease : std::int32_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  OutBack,
  OutBounce,
};

// The curve at t, with t clamped to [0, 1]: 0 at 0 and 1 at 1 (OutBack overshoots in between).
float evaluate(Ease ease, float t);

struct TweenOptions {
  float delay = 0;  // seconds before the tween begins; the start value is read then
  Ease ease = Ease::Linear;
  bool pingPong = false;      // back and forth without end; such a tween never completes
  bool unscaledTime = false;  // advance on real time, also while the time scale is 0
  // Called once after the tween set its end value; not when it is cancelled or its transform
  // is destroyed. It may start and cancel tweens.
  std::function<void()> onComplete = nullptr;
};

// Names one tween. The empty id names none; ids are not reused within a run.
struct TweenId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(TweenId, TweenId) = default;
};

class Tweens {
 public:
  // The tweens of the current runtime (those its AnimationSystem advances).
  static Tweens& current();

  // A duration that is not positive sets the end value at the tween's first step and completes
  // it, also with `pingPong`.
  TweenId move(Transform& target, Vec3 toLocalPosition, float duration, TweenOptions options = {});
  TweenId moveY(Transform& target, float toLocalY, float duration, TweenOptions options = {});
  TweenId scale(Transform& target, Vec3 toLocalScale, float duration, TweenOptions options = {});

  // Stops tweens where they are, without completion calls. Unknown or finished ids are ignored.
  void cancel(TweenId id);
  void cancelAll(const SceneObject& object);

  bool isRunning(TweenId id) const;  // also while waiting out its delay
  bool isTweening(const SceneObject& object) const;
  std::size_t count() const;  // tweens not yet finished or cancelled

  // One step: tweens on scaled time advance by `scaledDelta`, the others by `unscaledDelta`.
  // Called by AnimationSystem.
  void advance(float scaledDelta, float unscaledDelta);

  static void reflect(TypeRegistry& r);

 private:
  enum class Kind : std::uint8_t { Position, Height, Scale };
  struct Tween {
    TweenId id;
    Kind kind;
    bool begun = false;  // the delay is over and `from` is read
    bool over = false;   // finished or cancelled, dropped after the step
    Ref<Transform> target;
    Vec3 from, to;
    float duration;
    float elapsed;  // seconds since it began; negative while the delay runs
    TweenOptions options;
  };

  TweenId start(Kind kind, Transform& target, Vec3 to, float duration, TweenOptions&& options);
  // Applies `tween` to its live target `t` after `delta` more seconds; true once it has finished.
  static bool step(Tween& tween, Transform& t, float delta);

  std::vector<Tween> tweens_;  // finished and cancelled ones are dropped after each step
  std::uint32_t lastId_ = 0;
};

}  // namespace engine
