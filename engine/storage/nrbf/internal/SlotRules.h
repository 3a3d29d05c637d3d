// What a declared member or array element may hold, one rule for the decoder and the encoder
// (what one accepts the other writes, and back).
#pragma once

#include "engine/storage/nrbf/MemberType.h"
#include "engine/storage/nrbf/Objects.h"

namespace engine::storage::nrbf::internal {

// Whether a slot declared `slot` may refer to or contain `object`: a String slot a string, a
// Class slot a class or array, an int[] slot an array of Int32, an Object slot anything, ...
bool mayHold(const MemberType& slot, const Object& object);

// Where a typed slot holds a value type, .NET writes it in place; in an `object` slot it is
// boxed and written at top level like any other object.
inline bool isWrittenInPlace(const MemberType& slot, const Object& value) {
  const ClassObject* c = value.asClass();
  return c && c->isValueType() && slot.binaryType != BinaryType::Object;
}

// A value type written in place has exactly the declared type, so a user class cannot sit in a
// SystemClass slot, nor a system class in a Class slot.
inline bool inPlaceKindMatches(const MemberType& slot, const ClassObject& value) {
  return value.isSystemClass() == (slot.binaryType == BinaryType::SystemClass);
}

}  // namespace engine::storage::nrbf::internal
