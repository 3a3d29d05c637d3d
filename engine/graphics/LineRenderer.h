// A polyline ribbon through its points, drawn with a width and colour that run from the first
// point to the last. The points are the "positions" field, which other components may also write
// directly (the sling moves the band's middle point that way); they are read when drawn.
#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"

#include <span>
#include <vector>

namespace engine {

class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: positions are in this object's local space
  float width = 0.05f;        // world units
  float endWidth = -1;        // negative: same as width
  Color color{1, 1, 1, 1};
  Color endColor{-1, -1, -1, -1};  // negative red: same as color
  // Zero: the ribbon turns to face the camera. Otherwise it lies flat in the plane with this
  // normal (up, for a band drawn on the board).
  Vec3 normal{};
  bool loop = false;
  // Drawn after the screen-space interface, over it, with the same camera (a finger's trail).
  bool overInterface = false;
  // Optional: its base colour multiplies the line's colours, its blend mode is used.
  Ref<Material> material;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin; existing ones are kept.
  void setPositionCount(int count);
  // Out-of-range indices log and change nothing; GetPosition then reads the origin.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::span<const Vec3> points);

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeRegistry& r);
};

}  // namespace engine
