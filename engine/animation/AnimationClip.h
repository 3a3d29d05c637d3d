// A clip: key-frame tracks on position, scale, opacity and colour over a duration, and events
// at times that call named operations on the components of the animated object.
//
//   {"class": "engine.AnimationClip", "fields": {"duration": 0.5, "loop": false,
//     "opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}],
//     "events": [{"time": 0.5, "operation": "LoadSceneByAnimator"}]}}
//
// Tracks are linear between keys and hold the first and last key's value outside them; an empty
// track leaves its property alone. Position and scale go to the object's Transform; opacity goes
// to the components of the object that register a float field "alpha" (an interface canvas
// group), colour to those that register a Color field "color" (images, labels), anchored position
// to those that register a Vec2 field "anchoredPosition" (an interface rectangle).
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"
#include "engine/math/Vec.h"

#include <string>
#include <vector>

namespace engine {

struct FloatKey {
  float time = 0;
  float value = 0;
  static void reflect(TypeRegistry& r);
};

struct Vec2Key {
  float time = 0;
  Vec2 value;
  static void reflect(TypeRegistry& r);
};

struct Vec3Key {
  float time = 0;
  Vec3 value;
  static void reflect(TypeRegistry& r);
};

struct ColorKey {
  float time = 0;
  Color value;
  static void reflect(TypeRegistry& r);
};

// Calls `operation` on every component of the animator's object that offers it, with `argument`
// when set (text, bool, int or float), when the clip's time passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string operation;
  Value argument;
  static void reflect(TypeRegistry& r);
};

class AnimationClip : public DataAsset {
 public:
  // Shorter clips count as having no length: a loop that short would fire its events thousands
  // of times per frame.
  static constexpr float kMinimumDuration = 1e-4f;

  float duration = 1;
  bool loop = false;
  std::vector<Vec3Key> position;  // local position
  std::vector<Vec3Key> scale;     // local scale
  std::vector<FloatKey> opacity;
  std::vector<ColorKey> color;
  std::vector<Vec2Key> anchoredPosition;
  std::vector<AnimationEvent> events;

  // Content keys and events may come in any order; they are sorted by time when the clip loads.
  // Clips built in code list them in time order (or call this).
  void sortByTime();
  void onEnable() override { sortByTime(); }

  bool hasLength() const { return duration >= kMinimumDuration; }
  // The position in the clip `seconds` after it started: wraps when looping, else stops at the
  // end. A clip without length is always at 0.
  float clipTime(double seconds) const;

  // Sampled tracks; meaningless for an empty track.
  static float sample(const std::vector<FloatKey>& keys, float t);
  static Vec2 sample(const std::vector<Vec2Key>& keys, float t);
  static Vec3 sample(const std::vector<Vec3Key>& keys, float t);
  static Color sample(const std::vector<ColorKey>& keys, float t);

  // Content mistakes that load but cannot play as meant (an event after the end, a negative
  // duration, an event without an operation); empty when the clip is sound.
  std::vector<std::string> problems() const;

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
