/*
 * Hands out shared class descriptions by walking a tree, one step per member. root() gives a
 * class's empty layout, and withMember() finds or makes the child that adds one member, so a
 * record is built by feeding each returned layout into the next call. Along the way the largest
 * member count reached is kept per class, for root() to report.
 */
#include "engine/storage/nrbf/internal/ClassLayouts.h"

#include <algorithm>

namespace engine::storage::nrbf::internal {

ClassLayouts::Start ClassLayouts::root(std::string name, std::string library) {
  auto [it, isNew] = roots_.try_emplace({std::move(name), std::move(library)});
  Root& root = it->second;
  if (isNew) {
    root.layout = std::make_shared<ClassInfo>();
    root.layout->name = it->first.first;
    root.layout->library = it->first.second;
    // Elements of an unordered_map never move, so every node of the class can keep this pointer.
    nodes_.emplace(root.layout.get(), Node{{}, &root.widest});
  }
  return {root.layout, root.widest};
}

std::shared_ptr<ClassInfo> ClassLayouts::withMember(const ClassInfo& layout, std::string_view name,
                                                    const MemberType& type) {
  auto found = nodes_.find(&layout);
  if (found == nodes_.end()) return nullptr;
  Node& node = found->second;
  std::shared_ptr<ClassInfo> child;
  for (const auto& c : node.children) {
    const MemberInfo& added = c->members.back();
    if (added.name == name && added.type == type) {
      child = c;
      break;
    }
  }
  if (!child) {
    child = std::make_shared<ClassInfo>(layout);
    child->members.push_back({std::string(name), type});
    node.children.push_back(child);
    nodes_.emplace(child.get(), Node{{}, node.widest});  // a rehash keeps `node` where it is
  }
  *node.widest = std::max(*node.widest, child->members.size());
  return child;
}

}  // namespace engine::storage::nrbf::internal
