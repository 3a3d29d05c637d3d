#include "engine/core/Object.h"

#include <cassert>

#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Ids pack a slot index (low 20 bits) with the slot's generation, so a handle to a freed slot
// never matches the object that reuses it.
constexpr int kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

struct Slots {
  std::vector<Object*> objects{nullptr};  // slot 0 is never used, so no id is 0
  std::vector<std::uint32_t> generations{0};
  std::vector<std::uint32_t> free;
};

Slots& slots() {
  static Slots s;
  return s;
}

}  // namespace

Object::Object() {
  Slots& s = slots();
  std::uint32_t index;
  if (!s.free.empty()) {
    index = s.free.back();
    s.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.objects.size());
    assert(index <= kIndexMask && "more than a million live objects");
    s.objects.push_back(nullptr);
    s.generations.push_back(0);
  }
  std::uint32_t generation = (s.generations[index] + 1) & 0x7ff;
  s.generations[index] = generation;
  s.objects[index] = this;
  id_ = static_cast<InstanceId>((generation << kIndexBits) | index);
}

Object::~Object() {
  Slots& s = slots();
  std::uint32_t index = static_cast<std::uint32_t>(id_) & kIndexMask;
  s.objects[index] = nullptr;
  s.free.push_back(index);
}

Object* Object::find(InstanceId id) {
  const Slots& s = slots();
  std::uint32_t index = static_cast<std::uint32_t>(id) & kIndexMask;
  if (index >= s.objects.size()) return nullptr;
  Object* o = s.objects[index];
  return o && o->id_ == id && !o->destroyed_ ? o : nullptr;
}

const TypeInfo& Object::type() const {
  if (!type_) type_ = &TypeRegistry::instance().typeOf(*this);
  return *type_;
}

}  // namespace engine
