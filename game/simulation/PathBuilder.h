// Creates, loads, connects and links the nodes of a path. A node keeps its own record; whatever the
// builder changes in it is written back to the path's record of the same index.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ContentLoader.h"
#include "game/simulation/Node.h"
#include "game/simulation/Path.h"

#include <unordered_map>
#include <vector>

namespace Tamsel::Pathfinding {

template <class J, class F, class T>
class BasePathBuilder : public engine::Component {
 public:
  std::vector<engine::Ref<F>> childNodes;
  std::unordered_map<const F*, J*> pathMap;

  // The path being built; null when there is none.
  virtual J* path() = 0;
  virtual void setPath(const J& value) = 0;

  // A new node at `position`, a child of the builder, with its record appended to the path.
  F* CreateNode(engine::Vec3 position) {
    F* node = GetNewNode();
    if (!node) return nullptr;
    node->transform().setParent(&transform());
    node->transform().setPosition(position);
    J* p = path();
    const auto index = p ? static_cast<std::int32_t>(p->nodes().size()) : 0;
    node->Init(GetNewNodeData(index, *node, p ? p->globalNodeSettings.get() : nullptr));
    if (p) p->AddNode(node->data());
    return node;
  }

  void LoadNode(F& node, const T& record, const std::string& tag) {
    if (node.pathTag == tag) LoadNode(node, record);
  }
  void LoadNode(F& node, const T& record) {
    childNodes.emplace_back(&node);
    node.Init(record);
    if (J* p = path()) {
      p->AddNode(node.data());
      pathMap[&node] = p;
    }
  }
  void ConnectNode(F& node, const T& record, const std::string& tag) {
    if (node.pathTag == tag) ConnectNode(node, record);
  }
  void ConnectNode(F& node, const T& record) {
    node.Init(record);
    childNodes.emplace_back(&node);
  }
  void DisconnectNode(F& node) {
    node.setData(T{});
    node.pathTag.clear();
  }
  void UnloadNode(F& node) { node.setData(T{}); }

  void LinkNode(F& node, F& target) {
    node.data().AddLink(target.data());
    store(node);
  }
  F* LinkNode(F& node, engine::Vec3 position) {
    F* target = CreateNode(position);
    if (target) LinkNode(node, *target);
    return target;
  }
  void DelinkNode(F& node, const NodeLink& link) {
    node.data().RemoveLink(link);
    store(node);
  }

  virtual F* GetNewNode() = 0;
  virtual T GetNewNodeData(std::int32_t index, F& node, NodeSettings* settings) = 0;

 private:
  void store(F& node) {
    J* p = path();
    if (!p) return;
    if (T* record = p->GetNode(node.data().index)) *record = node.data();
  }
};

class PathBuilder : public BasePathBuilder<Path, Node, NodeData> {
 public:
  engine::Ref<PathData> pathData;
  bool useNodeTemplate = false;
  engine::Ref<engine::Template> nodeTemplate;

  Path* path() override { return pathData ? &pathData->map : nullptr; }
  void setPath(const Path& value) override {
    if (pathData) pathData->map = value;
  }

  // Stands a node under itself for every record of its path, so the path is in the scene.
  void onCreate() override;

  Node* GetNewNode() override;
  NodeData GetNewNodeData(std::int32_t index, Node& node, NodeSettings* settings) override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Pathfinding
