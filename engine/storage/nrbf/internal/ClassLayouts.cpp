#include "engine/storage/nrbf/internal/ClassLayouts.h"

namespace engine::storage::nrbf::internal {

std::shared_ptr<ClassInfo> ClassLayouts::root(std::string name, std::string library) {
  auto [it, isNew] = roots_.try_emplace({std::move(name), std::move(library)});
  if (isNew) {
    it->second = std::make_shared<ClassInfo>();
    it->second->name = it->first.first;
    it->second->library = it->first.second;
    children_[it->second.get()];
  }
  return it->second;
}

std::shared_ptr<ClassInfo> ClassLayouts::withMember(const ClassInfo& layout, std::string_view name,
                                                    const MemberType& type) {
  auto node = children_.find(&layout);
  if (node == children_.end()) return nullptr;
  for (const auto& child : node->second) {
    const MemberInfo& added = child->members.back();
    if (added.name == name && added.type == type) return child;
  }
  auto child = std::make_shared<ClassInfo>(layout);
  child->members.push_back({std::string(name), type});
  node->second.push_back(child);  // before the insertion below, which may move the nodes
  children_[child.get()];
  return child;
}

}  // namespace engine::storage::nrbf::internal
