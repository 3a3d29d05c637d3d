// The member layouts of a document's hand-built classes, shared. Building a record member by
// member gave each object a description of its own (a heap block for the class, its member list
// and most names), so encoding ten thousand sessions read ten thousand scattered copies of one
// layout. Here every layout is a node of a tree per class: the root has no members and each child
// adds one, so objects that declare the same members in the same order end on the same node.
// Nodes are kept alive by the tree; an object whose description was changed in place holds a
// copy of its own, which is no node.
#pragma once

#include "engine/storage/nrbf/Objects.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::storage::nrbf::internal {

class ClassLayouts {
 public:
  struct Start {
    std::shared_ptr<ClassInfo> layout;  // the class's member-less layout
    std::size_t expectedMembers;        // the most members an object of the class reached so far
  };
  Start root(std::string name, std::string library);
  // The layout of `layout` plus one member, or null when `layout` is not one of these nodes.
  std::shared_ptr<ClassInfo> withMember(const ClassInfo& layout, std::string_view name,
                                        const MemberType& type);

 private:
  struct PairHash {
    std::size_t operator()(const std::pair<std::string, std::string>& key) const {
      return std::hash<std::string>{}(key.first) * 31 ^ std::hash<std::string>{}(key.second);
    }
  };
  struct Root {
    std::shared_ptr<ClassInfo> layout;
    std::size_t widest = 0;
  };
  struct Node {
    std::vector<std::shared_ptr<ClassInfo>> children;
    std::size_t* widest;  // the Root's, of the node's class
  };
  std::unordered_map<std::pair<std::string, std::string>, Root, PairHash> roots_;
  std::unordered_map<const ClassInfo*, Node> nodes_;
};

}  // namespace engine::storage::nrbf::internal
