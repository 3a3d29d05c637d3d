/*
 * Keeps a node's record in step with its transform and maintains the outgoing links stored in it.
 * A link holds a target index and a direction, and the direction is a snapshot: after either node
 * moves it is refreshed only by the UpdateNode overload that takes the list. The reflect functions
 * register the fields by name.
 */
#include "game/simulation/NodeData.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace Tamsel::Pathfinding {

void NodeData::UpdateNode(const engine::Transform& node) {
  const engine::Transform* parent = node.parent();
  // A node without a parent gets 0; the third child of a parent gets 2.
  siblingIndex = 0;
  if (parent) {
    const auto& siblings = parent->children();
    siblingIndex = static_cast<std::int32_t>(std::find(siblings.begin(), siblings.end(), &node) -
                                             siblings.begin());
  }
  position = node.position();
  localPosition = node.localPosition();
  rotation = node.rotation();
  localScale = node.localScale();
  up = node.up();
  right = node.right();
  forward = node.forward();
}

void NodeData::UpdateNode(const engine::Transform& node, const std::vector<NodeData>& list) {
  // Runs first because the directions below start from the refreshed position: at (1,0,0) with a
  // target at (4,0,0) the link gets (3,0,0).
  UpdateNode(node);
  for (NodeLink& link : _links) {
    // A target outside the list leaves its link with the direction it had.
    if (link.target >= 0 && static_cast<std::size_t>(link.target) < list.size())
      link.direction = list[static_cast<std::size_t>(link.target)].position - position;
  }
}

void NodeData::AddLink(const NodeData& other) {
  // Duplicates are not looked for: adding the same node twice stores two links.
  _links.push_back({other.index, other.position - position});
}

void NodeData::RemoveLink(const NodeLink& link) {
  // Equality covers target and direction exactly, so a link copied before its direction was
  // refreshed may no longer match. Only the first match goes.
  if (auto it = std::find(_links.begin(), _links.end(), link); it != _links.end()) _links.erase(it);
}

void NodeData::RemoveIndex(std::int32_t i) {
  // Here i is a place in _links, not a node index; later links shift down by one.
  if (i >= 0 && static_cast<std::size_t>(i) < _links.size()) _links.erase(_links.begin() + i);
}

void NodeLink::reflect(engine::TypeRegistry& r) {
  r.type<NodeLink>("Tamsel.Pathfinding.NodeLink")
      .field<&NodeLink::target>("target")
      .field<&NodeLink::direction>("direction");
}

void NodeData::reflect(engine::TypeRegistry& r) {
  r.type<NodeData>("Tamsel.Pathfinding.NodeData")
      .field<&NodeData::index>("index")
      .field<&NodeData::siblingIndex>("siblingIndex")
      .field<&NodeData::settings>("settings")
      .field<&NodeData::position>("position")
      .field<&NodeData::localPosition>("localPosition")
      .field<&NodeData::rotation>("rotation")
      .field<&NodeData::localScale>("localScale")
      .field<&NodeData::up>("up")
      .field<&NodeData::right>("right")
      .field<&NodeData::forward>("forward")
      .field<&NodeData::_links>("_links");
}

}  // namespace Tamsel::Pathfinding

void NodeSettings::reflect(engine::TypeRegistry& r) {
  r.type<NodeSettings, engine::DataAsset>("NodeSettings")
      .field<&NodeSettings::wireSphereColor>("wireSphereColor")
      .field<&NodeSettings::activeWireSphereColor>("activeWireSphereColor")
      .field<&NodeSettings::wireSphereRadius>("wireSphereRadius")
      .field<&NodeSettings::linkColor>("linkColor")
      .field<&NodeSettings::activeLinkColor>("activeLinkColor");
}
