// The records of a path: a node's place (mirrored from its scene object) and its outgoing links.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <vector>

namespace engine {
class TypeRegistry;
class Transform;
}  // namespace engine

// How nodes and links are drawn while a path is edited.
class NodeSettings : public engine::DataAsset {
 public:
  engine::Color wireSphereColor{1, 1, 1, 1};
  engine::Color activeWireSphereColor{0, 0, 1, 1};
  float wireSphereRadius = 1;
  engine::Color linkColor{1, 1, 1, 1};
  engine::Color activeLinkColor{0, 0, 1, 1};
  static void reflect(engine::TypeRegistry& r);
};

namespace Tamsel::Pathfinding {

struct NodeLink {
  std::int32_t target = 0;  // index of the linked node in its path
  engine::Vec3 direction;   // from this node's position to the target's
  friend bool operator==(const NodeLink&, const NodeLink&) = default;
  static void reflect(engine::TypeRegistry& r);
};

struct NodeData {
  std::int32_t index = 0;
  std::int32_t siblingIndex = 0;
  engine::Ref<NodeSettings> settings;
  engine::Vec3 position;
  engine::Vec3 localPosition;
  engine::Quat rotation;
  engine::Vec3 localScale = engine::Vec3::one();
  engine::Vec3 up, right, forward;
  std::vector<NodeLink> _links;

  const std::vector<NodeLink>& links() const { return _links; }

  // Copies the place of the node's transform.
  void UpdateNode(const engine::Transform& node);
  // The same, then every link's direction from the linked records' positions.
  void UpdateNode(const engine::Transform& node, const std::vector<NodeData>& list);
  void AddLink(const NodeData& other);
  void RemoveLink(const NodeLink& link);
  void RemoveIndex(std::int32_t i);
  void ClearLink() { _links.clear(); }
  engine::Vec3 GetPoint() const { return position; }
  engine::Vec3 GetDirection(engine::Vec3 target) const { return target - position; }

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Pathfinding
