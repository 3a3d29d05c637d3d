/*
 * Decides from a slot's declared type whether an object may stand in it.
 */
#include "engine/storage/nrbf/internal/SlotRules.h"

namespace engine::storage::nrbf::internal {

bool mayHold(const MemberType& slot, const Object& object) {
  switch (slot.binaryType) {
    case BinaryType::Object:
    case BinaryType::SystemClass:
      return true;  // interface-typed declarations hold anything
    case BinaryType::String:
      return object.kind() == Object::Kind::String;
    case BinaryType::Class:
      // Arrays pass here too, since only strings are ruled out.
      return object.kind() != Object::Kind::String;
    case BinaryType::Primitive:
      // Primitive values are stored in the slot itself, so no object can fill it.
      return false;
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray: {
      const ArrayObject* array = object.asArray();
      // The three array slots take only single-dimension arrays; the element type must then match
      // exactly, so an Int32 array does not fit a slot declared for Int64 elements.
      if (!array || array->arrayKind() != ArrayKind::Single) return false;
      const MemberType& e = array->elementType();
      if (slot.binaryType == BinaryType::ObjectArray) return e.binaryType == BinaryType::Object;
      if (slot.binaryType == BinaryType::StringArray) return e.binaryType == BinaryType::String;
      return e.isPrimitive() && e.primitive == slot.primitive;
    }
  }
  return false;
}

}  // namespace engine::storage::nrbf::internal
