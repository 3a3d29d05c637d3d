// A scene object standing for one node of a path; its record mirrors the object's transform.
#pragma once

#include "engine/core/Component.h"
#include "game/simulation/NodeData.h"

#include <string>
#include <vector>

namespace Tamsel::Pathfinding {

template <class T>
class BaseNode : public engine::Component {
 public:
  std::string pathTag;

  virtual T& data() = 0;
  virtual void setData(const T& record) = 0;

  void Init(const T& record) {
    setData(record);
    UpdateNodeData();
  }
  void UpdateNodeData() { data().UpdateNode(transform()); }
  void UpdateNodeData(const std::vector<T>& list) { data().UpdateNode(transform(), list); }
};

class Node : public BaseNode<NodeData> {
 public:
  NodeData _nodeData;
  NodeData& data() override { return _nodeData; }
  void setData(const NodeData& record) override { _nodeData = record; }
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Pathfinding
