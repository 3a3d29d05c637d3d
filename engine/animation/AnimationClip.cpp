/*
 * Sorts, samples and checks key-frame clips, and registers their types for content loading. An
 * Animator turns its running time into a clip time with clipTime, then samples each track that has
 * keys at that time. Sampling relies on the tracks being in time order, which sortByTime sets up
 * when the clip is enabled.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float mix(float a, float b, float t) {
  return a + (b - a) * t;
}
Vec2 mix(Vec2 a, Vec2 b, float t) {
  return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}
Vec3 mix(Vec3 a, Vec3 b, float t) {
  return lerp(a, b, t);
}
Color mix(Color a, Color b, float t) {
  return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

// Expects sorted keys. With keys 0 at 0 s and 1 at 0.5 s, t = 0.125 gives 0.125 / 0.5 = 0.25.
template <class Key>
auto sampleKeys(const std::vector<Key>& keys, float t) -> decltype(Key{}.value) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key after t; keys are few, and sorted.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Key& k) { return time < k.time; });
  // The early returns leave t strictly between the first and last key times, so next is neither
  // begin nor end and both neighbours exist. Where two keys share a time, a is the later one once
  // t reaches it, which makes the value jump there.
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  return span > 0 ? mix(a.value, b.value, (t - a.time) / span) : b.value;
}

// Stable, so keys at one time keep their listed order, which decides the direction of a jump, and
// events at one time fire as listed.
template <class Item>
void sortItems(std::vector<Item>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.time < b.time; });
}

}  // namespace

void AnimationClip::sortByTime() {
  sortItems(position);
  sortItems(scale);
  sortItems(opacity);
  sortItems(color);
  sortItems(anchoredPosition);
  sortItems(events);
}

float AnimationClip::clipTime(double seconds) const {
  // The negated comparison also sends NaN to 0.
  if (!hasLength() || !(seconds > 0)) return 0;
  // Wrapped in double before narrowing, so a long-running loop keeps its precision. With duration
  // 0.5, 1.25 s gives 0.25 here and 0.5 without looping; exactly 0.5 s wraps to 0.
  if (loop) return static_cast<float>(std::fmod(seconds, static_cast<double>(duration)));
  return static_cast<float>(std::min(seconds, static_cast<double>(duration)));
}

float AnimationClip::sample(const std::vector<FloatKey>& keys, float t) {
  return sampleKeys(keys, t);
}
Vec2 AnimationClip::sample(const std::vector<Vec2Key>& keys, float t) {
  return sampleKeys(keys, t);
}
Vec3 AnimationClip::sample(const std::vector<Vec3Key>& keys, float t) {
  return sampleKeys(keys, t);
}
Color AnimationClip::sample(const std::vector<ColorKey>& keys, float t) {
  return sampleKeys(keys, t);
}

std::vector<std::string> AnimationClip::problems() const {
  std::vector<std::string> out;
  const std::string self = "clip '" + (path().empty() ? name() : path()) + "'";
  if (!(duration >= 0))
    out.push_back(self + ": duration " + std::to_string(duration) + " is negative");
  for (std::size_t i = 0; i < events.size(); ++i) {
    const AnimationEvent& e = events[i];
    const std::string at = self + " event " + std::to_string(i);
    if (e.operation.empty()) out.push_back(at + " names no operation");
    // An event exactly at the end is inside. A negative duration counts as 0 here, as it does when
    // the Animator fires events.
    if (e.time < 0 || e.time > std::max(duration, 0.f)) {
      out.push_back(at + " at " + std::to_string(e.time) + " s lies outside the clip (0 to " +
                    std::to_string(duration) + " s) and never fires");
    }
  }
  return out;
}

void FloatKey::reflect(TypeRegistry& r) {
  r.type<FloatKey>("engine.FloatKey")
      .field<&FloatKey::time>("time")
      .field<&FloatKey::value>("value");
}
void Vec2Key::reflect(TypeRegistry& r) {
  r.type<Vec2Key>("engine.Vec2Key").field<&Vec2Key::time>("time").field<&Vec2Key::value>("value");
}
void Vec3Key::reflect(TypeRegistry& r) {
  r.type<Vec3Key>("engine.Vec3Key").field<&Vec3Key::time>("time").field<&Vec3Key::value>("value");
}
void ColorKey::reflect(TypeRegistry& r) {
  r.type<ColorKey>("engine.ColorKey")
      .field<&ColorKey::time>("time")
      .field<&ColorKey::value>("value");
}

void AnimationEvent::reflect(TypeRegistry& r) {
  r.type<AnimationEvent>("engine.AnimationEvent")
      .field<&AnimationEvent::time>("time")
      .field<&AnimationEvent::operation>("operation")
      .field<&AnimationEvent::argument>("argument");
}

// The strings are the keys used in content files, so renaming one means changing the clips that
// use it.
void AnimationClip::reflect(TypeRegistry& r) {
  r.type<AnimationClip, DataAsset>("engine.AnimationClip")
      .field<&AnimationClip::duration>("duration")
      .field<&AnimationClip::loop>("loop")
      .field<&AnimationClip::position>("position")
      .field<&AnimationClip::scale>("scale")
      .field<&AnimationClip::opacity>("opacity")
      .field<&AnimationClip::color>("color")
      .field<&AnimationClip::anchoredPosition>("anchoredPosition")
      .field<&AnimationClip::events>("events");
}

}  // namespace engine
