/*
 * Builds and owns the objects of a graph. Each add method goes through make, which places the
 * object in the arena and lists it in objects_; destroyObjects later walks that list to run the
 * destructors. Class objects added by name keep a raw pointer to the layouts, so layouts_ must
 * live as long as they do and keep its address when the document moves.
 */
#include "engine/storage/nrbf/Document.h"

#include "engine/storage/nrbf/internal/BlockCache.h"
#include "engine/storage/nrbf/internal/ClassLayouts.h"

namespace engine::storage::nrbf {

// The list draws on the BlockCache directly, so it does not depend on the arena, which does not
// exist yet.
Document::Document() : objects_(&internal::BlockCache::instance()) {}
Document::Document(Document&&) noexcept = default;
Document::~Document() {
  destroyObjects();
}

Document& Document::operator=(Document&& other) noexcept {
  if (this != &other) {
    // Must come before arena_ is replaced, as the objects to destroy lie in the old arena.
    destroyObjects();
    arena_ = std::move(other.arena_);
    layouts_ = std::move(other.layouts_);
    objects_ = std::move(other.objects_);
    emptyArrays_ = std::move(other.emptyArrays_);
    root_ = other.root_;
    // A moved-from list may still hold its pointers, and the destructor of other would then
    // destroy the same objects again.
    other.objects_.clear();
    other.emptyArrays_.clear();
    other.root_ = nullptr;
  }
  return *this;
}

void Document::destroyObjects() {
  // The arena frees the memory; what the objects hold outside it goes here.
  for (Object* object : objects_) {
    if (object) object->~Object();
  }
  objects_.clear();
}

std::pmr::memory_resource& Document::arena() {
  if (!arena_) {
    arena_ =
        std::make_unique<std::pmr::monotonic_buffer_resource>(&internal::BlockCache::instance());
  }
  return *arena_;
}

ClassObject& Document::addClass(std::string name, std::string library) {
  if (!layouts_) layouts_ = std::make_unique<internal::ClassLayouts>();
  auto start = layouts_->root(std::move(name), std::move(library));
  ClassObject& object = make<ClassObject>(std::move(start.layout), false, &arena(), layouts_.get());
  // The values sit in the arena, where a growing list leaves each smaller copy behind.
  object.values_.reserve(start.expectedMembers);
  return object;
}

ClassObject& Document::addClass(std::shared_ptr<ClassInfo> info, bool valueType) {
  return make<ClassObject>(std::move(info), valueType, &arena(), nullptr);
}

StringObject& Document::addString(std::string text) {
  return make<StringObject>(std::move(text));
}

ArrayObject& Document::addArray(MemberType elementType, std::vector<Value> items) {
  // Taken before items is moved away; three items give lengths {3}.
  std::vector<std::int32_t> lengths{static_cast<std::int32_t>(items.size())};
  return addArray(ArrayKind::Single, std::move(lengths), std::move(elementType), std::move(items));
}

ArrayObject& Document::addArray(ArrayKind kind, std::vector<std::int32_t> lengths,
                                MemberType elementType, std::vector<Value> items) {
  return make<ArrayObject>(kind, std::move(lengths), std::move(elementType), std::move(items));
}

ArrayObject& Document::sharedEmptyArray(const MemberType& elementType) {
  // Finds only arrays made here; an empty one from addArray stays a separate object.
  for (ArrayObject* array : emptyArrays_) {
    if (array->elementType() == elementType) return *array;
  }
  ArrayObject& array = addArray(elementType, {});
  emptyArrays_.push_back(&array);
  return array;
}

}  // namespace engine::storage::nrbf
