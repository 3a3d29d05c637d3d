// A decoded or hand-built MS-NRBF object graph: the objects (records) it owns and its root.
//
// Building a record of a game class:
//   Document doc;
//   ClassObject& save = doc.addClass("LevelSaveData", library);
//   save.set("levelId", 7).set("stageId", 12);
//   doc.setRoot(save);
// Objects are referenced by Values (raw pointers into this document); they live as long as the
// document and keep their addresses when it is moved. They and their member lists sit in one
// arena: a decode makes thousands, and a malloc each would cost more than reading them. The
// arena's big blocks are reused by the next document (see internal/BlockCache.h).
#pragma once

#include "engine/storage/nrbf/Objects.h"

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

namespace engine::storage::nrbf {

namespace internal {
class ClassLayouts;
}

class Document {
 public:
  Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&& other) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  ~Document();

  // A class record; an empty library means one of .NET's own types (a system class). Objects of
  // one class that declare the same members in the same order share one ClassInfo.
  ClassObject& addClass(std::string name, std::string library = {});
  // A class object sharing an existing description (decoders and repeats of one class).
  ClassObject& addClass(std::shared_ptr<ClassInfo> info, bool valueType);
  // A new string instance. Storing the same StringObject twice makes the second a reference, as
  // .NET does for one string instance met twice; equal texts from two calls stay two instances.
  StringObject& addString(std::string text);
  Value string(std::string text) { return addString(std::move(text)); }
  // A one-dimensional zero-based array (T[]).
  ArrayObject& addArray(MemberType elementType, std::vector<Value> items);
  // Jagged (rank 1, elements are arrays) or rectangular (rank >= 2) arrays.
  ArrayObject& addArray(ArrayKind kind, std::vector<std::int32_t> lengths, MemberType elementType,
                        std::vector<Value> items);
  // The one empty array per element type that empty .NET lists share.
  ArrayObject& sharedEmptyArray(const MemberType& elementType);

  void setRoot(Object& root) { root_ = &root; }
  Object* root() { return root_; }
  const Object* root() const { return root_; }

  std::size_t objectCount() const { return objects_.size(); }
  const Object& object(std::size_t index) const { return *objects_[index]; }
  bool owns(const Object& object) const {
    return object.documentIndex() < objects_.size() && objects_[object.documentIndex()] == &object;
  }

 private:
  std::pmr::memory_resource& arena();
  template <class T, class... Args>
  T& make(Args&&... args) {
    void* place = arena().allocate(sizeof(T), alignof(T));
    objects_.push_back(nullptr);  // room first: once built, the object is always listed
    T* object = nullptr;
    try {
      object = new (place) T(std::forward<Args>(args)...);
    } catch (...) {
      objects_.pop_back();
      throw;
    }
    object->documentIndex_ = objects_.size() - 1;
    objects_.back() = object;
    return *object;
  }
  void destroyObjects();

  std::unique_ptr<std::pmr::monotonic_buffer_resource> arena_;  // made on first use
  std::unique_ptr<internal::ClassLayouts> layouts_;             // made on first use
  std::pmr::vector<Object*> objects_;                           // in creation order, in the arena
  std::vector<ArrayObject*> emptyArrays_;
  Object* root_ = nullptr;
};

}  // namespace engine::storage::nrbf
