// A path: node records in order, stored by a PathData asset. The only query is the node nearest
// to a point; there is no route search.
#pragma once

#include "engine/core/DataAsset.h"
#include "game/simulation/DistanceUtility.h"
#include "game/simulation/NodeData.h"

#include <optional>
#include <string>
#include <vector>

namespace Tamsel::Pathfinding {

template <class T>
class GenericPath {
 public:
  virtual ~GenericPath() = default;

  std::string tag;
  engine::Ref<NodeSettings> globalNodeSettings;

  virtual std::vector<T>& nodes() = 0;
  const std::vector<T>& nodes() const { return const_cast<GenericPath*>(this)->nodes(); }

  // Numbers every record by its place; links keep the targets they had.
  void Init() {
    std::int32_t i = 0;
    for (T& node : nodes())
      node.index = i++;
  }
  void UpdateNode(std::int32_t index, const engine::Transform& node) {
    if (T* record = GetNode(index)) record->UpdateNode(node);
  }
  T* GetNode(std::int32_t index) {
    auto& list = nodes();
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
  }
  void AddNode(const T& record) { nodes().push_back(record); }
  void RemoveNode(std::int32_t index) {
    auto& list = nodes();
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
      list.erase(list.begin() + index);
  }
  void Clear() { nodes().clear(); }

  // The record nearest to `target`, distances weighted by `weights`; null for an empty path.
  const T* GetNearestNode(engine::Vec3 target, engine::Vec3 weights = engine::Vec3::one()) const {
    const auto& list = nodes();
    const auto i = Tamsel::Utility::DistanceUtility::GetNearestPointByDistance(
        list.size(), [&](std::size_t k) { return list[k].position; }, target, weights);
    return i ? &list[*i] : nullptr;
  }
};

class Path : public GenericPath<NodeData> {
 public:
  std::vector<NodeData> _nodes;
  std::vector<NodeData>& nodes() override { return _nodes; }
  using GenericPath::nodes;

  // Removes the record (by index) and renumbers nothing: call Init for that.
  void RemoveNode(const NodeData& record) { GenericPath::RemoveNode(record.index); }
  using GenericPath::RemoveNode;

  static void reflect(engine::TypeRegistry& r);
};

class PathData : public engine::DataAsset {
 public:
  Path map;
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Pathfinding
