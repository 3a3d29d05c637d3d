/*
 * Puts the nodes of a stored path into the scene. On creation the builder makes a Node for each
 * record, from the template or as a plain object, then parents and places it and lets ConnectNode
 * fill its record. A node that cannot be made ends the loop.
 */
#include "game/simulation/PathBuilder.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

#include <spdlog/spdlog.h>

namespace Tamsel::Pathfinding {

void PathBuilder::onCreate() {
  const Path* p = path();
  // Entries in childNodes mean nodes are already connected, so no second set is made.
  if (!p || !childNodes.empty()) return;
  for (const NodeData& record : p->nodes()) {
    Node* node = GetNewNode();
    if (!node) return;
    // Parent and local position come before ConnectNode, whose Init overwrites the record's place
    // fields from the transform.
    node->transform().setParent(&transform());
    node->transform().setLocalPosition(record.localPosition);
    // ConnectNode leaves the path alone; LoadNode would append to the vector being walked.
    ConnectNode(*node, record);
  }
}

Node* PathBuilder::GetNewNode() {
  engine::Scene& scene = *sceneObject().scene();
  if (useNodeTemplate && nodeTemplate) {
    auto made = engine::ContentLoader(engine::runtime().assets()).instantiate(*nodeTemplate, scene);
    if (!made) {
      spdlog::error("PathBuilder '{}': {}", sceneObject().name(), made.error());
      return nullptr;
    }
    if (Node* node = made.value()->getComponent<Node>()) return node;
    spdlog::error("PathBuilder '{}': the node template has no Node", sceneObject().name());
    return nullptr;
  }
  return &scene.createObject("New Node").addComponent<Node>();
}

NodeData PathBuilder::GetNewNodeData(std::int32_t index, Node& node, NodeSettings* settings) {
  NodeData record;
  record.index = index;
  record.settings = settings;
  // Reads the transform, so the caller must have placed the node already.
  record.UpdateNode(node.transform());
  return record;
}

void Node::reflect(engine::TypeRegistry& r) {
  r.type<BaseNode<NodeData>, engine::Component>("Tamsel.Pathfinding.BaseNode<NodeData>")
      .field<&BaseNode<NodeData>::pathTag>("pathTag")
      .abstract();
  r.type<Node, BaseNode<NodeData>>("Tamsel.Pathfinding.Node").field<&Node::_nodeData>("_nodeData");
}

void PathBuilder::reflect(engine::TypeRegistry& r) {
  r.type<PathBuilder, engine::Component>("Tamsel.Pathfinding.PathBuilder")
      .field<&PathBuilder::pathData>("pathData")
      .field<&PathBuilder::useNodeTemplate>("useNodeTemplate")
      .field<&PathBuilder::nodeTemplate>("nodeTemplate");
}

}  // namespace Tamsel::Pathfinding
