/*
 * Gives each object a slot in one static table while it exists, so that ids and handles can be
 * checked against the slot's generation.
 */
#include "engine/core/Object.h"

#include "engine/core/Assert.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

constinit Object::SlotStorage Object::storage_;

Object::Object() {
  const auto slot = slots().insert(this);
  ENGINE_ASSERT(slot.index <= kIndexMask, "more than a million object slots used");
  // Slot 5 in generation 3 gives 3 * 1048576 + 5 = 3145733.
  id_ = static_cast<InstanceId>((slot.generation << kIndexBits) | slot.index);
}

Object::~Object() {
  const auto bits = static_cast<std::uint32_t>(id_);
  Object* gone = nullptr;
  slots().erase(bits & kIndexMask, bits >> kIndexBits, gone);
}

const TypeInfo& Object::type() const {
  if (!type_) type_ = &TypeRegistry::instance().typeOf(*this);
  return *type_;
}

}  // namespace engine
