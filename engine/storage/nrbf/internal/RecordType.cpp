/*
 * Maps record type bytes to names and decides which records may fill a declared slot. The decision
 * rests on bit sets: a record type owns the bit at its enum value, allowedFor gives the set for
 * the slot's BinaryType, and recordFitsSlot widens that set for array elements before it tests the
 * byte. No state is kept, so calls may come in any order.
 */
#include "engine/storage/nrbf/internal/RecordType.h"

namespace engine::storage::nrbf::internal {
namespace {

// The enum value is the shift, so it must stay below 32 for the set to fit: ObjectNull = 10 gives
// 0x400.
constexpr std::uint32_t bit(RecordType type) {
  return 1u << static_cast<unsigned>(type);
}

constexpr std::uint32_t kReferenceOrNull =
    bit(RecordType::MemberReference) | bit(RecordType::ObjectNull);
// One such record stands for several null elements in a row, which makes sense only where a
// sequence of slots is being filled.
constexpr std::uint32_t kNullRuns =
    bit(RecordType::ObjectNullMultiple256) | bit(RecordType::ObjectNullMultiple);

// The sets System.Formats.Nrbf enforces per BinaryType.
constexpr std::uint32_t allowedFor(BinaryType slot) {
  switch (slot) {
    case BinaryType::Primitive:
      return 0;  // raw bytes, no record
    case BinaryType::String:
      return bit(RecordType::BinaryObjectString) | kReferenceOrNull;
    case BinaryType::Class:
      // ClassWithId reuses the layout of an earlier class record. The member-only forms,
      // SystemClassWithMembers and ClassWithMembers, are in none of the sets, so they never fit a
      // slot.
      return bit(RecordType::ClassWithMembersAndTypes) | bit(RecordType::ClassWithId) |
             kReferenceOrNull;
    case BinaryType::SystemClass:
      // Interface-typed declarations may also hold a string or a boxed primitive.
      return bit(RecordType::SystemClassWithMembersAndTypes) | bit(RecordType::ClassWithId) |
             bit(RecordType::BinaryObjectString) | bit(RecordType::MemberPrimitiveTyped) |
             kReferenceOrNull;
    case BinaryType::Object:
      return bit(RecordType::ClassWithMembersAndTypes) |
             bit(RecordType::SystemClassWithMembersAndTypes) | bit(RecordType::ClassWithId) |
             bit(RecordType::BinaryObjectString) | bit(RecordType::BinaryArray) |
             bit(RecordType::MemberPrimitiveTyped) | bit(RecordType::ArraySinglePrimitive) |
             bit(RecordType::ArraySingleObject) | bit(RecordType::ArraySingleString) |
             kReferenceOrNull;
    case BinaryType::ObjectArray:
      return bit(RecordType::ArraySingleObject) | kReferenceOrNull;
    case BinaryType::StringArray:
      return bit(RecordType::ArraySingleString) | kReferenceOrNull;
    case BinaryType::PrimitiveArray:
      return bit(RecordType::ArraySinglePrimitive) | kReferenceOrNull;
  }
  // Reached only for a slot value outside the enum; the empty set then refuses every record.
  return 0;
}

}  // namespace

// Takes the raw byte so that a value outside the enum can be passed too; it falls out of the
// switch as "unknown".
std::string_view recordTypeName(std::uint8_t type) {
  switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader:
      return "SerializedStreamHeader";
    case RecordType::ClassWithId:
      return "ClassWithId";
    case RecordType::SystemClassWithMembers:
      return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
      return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
      return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
      return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
      return "BinaryObjectString";
    case RecordType::BinaryArray:
      return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
      return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
      return "MemberReference";
    case RecordType::ObjectNull:
      return "ObjectNull";
    case RecordType::MessageEnd:
      return "MessageEnd";
    case RecordType::BinaryLibrary:
      return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
      return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
      return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
      return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
      return "ArraySingleObject";
    case RecordType::ArraySingleString:
      return "ArraySingleString";
    case RecordType::MethodCall:
      return "MethodCall";
    case RecordType::MethodReturn:
      return "MethodReturn";
  }
  return "unknown";
}

bool recordFitsSlot(BinaryType slot, std::uint8_t type, bool inArray) {
  // Must come before the shift below: a byte such as 200 would shift a 32-bit value too far, which
  // is undefined behaviour.
  if (type > static_cast<std::uint8_t>(RecordType::ArraySingleString)) return false;
  std::uint32_t allowed = allowedFor(slot);
  // A Primitive slot stays at the empty set even in an array. For a String element the set grows
  // from bits 6, 9 and 10 by bits 13 and 14, so type 14 fits there but not in a String member.
  if (inArray && slot != BinaryType::Primitive) allowed |= kNullRuns;
  return (allowed & (1u << type)) != 0;
}

}  // namespace engine::storage::nrbf::internal
