#include "engine/core/Object.h"

#include "engine/core/TypeRegistry.h"

#include <cassert>

namespace engine {
namespace {

struct SlotTable {
  std::vector<Object*> objects{nullptr};  // slot 0 is never used, so no id is 0
  std::vector<std::uint32_t> generations{0};
  std::vector<std::uint32_t> free;
};

SlotTable& table() {
  static SlotTable t;
  return t;
}

}  // namespace

Object::Object() {
  SlotTable& t = table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.objects.size());
    assert(index <= kIndexMask && "more than a million live objects");
    t.objects.push_back(nullptr);
    t.generations.push_back(0);
  }
  std::uint32_t generation = (t.generations[index] + 1) & 0x7ff;
  if (generation == 0) generation = 1;
  t.generations[index] = generation;
  t.objects[index] = this;
  slots_ = t.objects.data();
  slotCount_ = static_cast<std::uint32_t>(t.objects.size());
  id_ = static_cast<InstanceId>((generation << kIndexBits) | index);
}

Object::~Object() {
  SlotTable& t = table();
  std::uint32_t index = static_cast<std::uint32_t>(id_) & kIndexMask;
  t.objects[index] = nullptr;
  t.free.push_back(index);
}

const TypeInfo& Object::type() const {
  if (!type_) type_ = &TypeRegistry::instance().typeOf(*this);
  return *type_;
}

}  // namespace engine
