// A ribbon through the places its object has been in the last `time` seconds (unscaled), newest
// first: the line's `width` and `color` are at the object, `endWidth` and `endColor` at the
// oldest point.
#pragma once

#include "engine/graphics/LineRenderer.h"

#include <deque>

namespace engine {

class TrailRenderer : public LineRenderer {
 public:
  float time = 0.25f;               // how long a point stays, seconds
  float minVertexDistance = 0.05f;  // the object moves this far before a new point is added

  // Forgets every point.
  void Clear();

  void onEnable() override;
  void onLateUpdate() override;

  static void reflect(TypeRegistry& r);

 private:
  struct Point {
    Vec3 position;
    double born;
  };
  std::deque<Point> points_;  // newest first
};

}  // namespace engine
