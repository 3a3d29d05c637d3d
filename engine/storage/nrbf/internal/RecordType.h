// RecordTypeEnumeration and which records may fill which slots.
#pragma once

#include "engine/storage/nrbf/Types.h"

#include <cstdint>
#include <string_view>

namespace engine::storage::nrbf::internal {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

std::string_view recordTypeName(std::uint8_t type);

// Whether a record of `type` may fill a slot declared as `slot` (a class member or, with
// `inArray`, an array element). BinaryLibrary may precede any of them and is handled apart.
bool recordFitsSlot(BinaryType slot, std::uint8_t type, bool inArray);

}  // namespace engine::storage::nrbf::internal
