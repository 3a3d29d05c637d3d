// The decoder refuses malformed and hostile streams with a message that says what is wrong.
#include "engine/storage/Nrbf.h"
#include "tests/engine/storage/ByteNotation.h"

#include <gtest/gtest.h>

namespace engine::storage::nrbf {
namespace {

using testing::bytesOf;

const std::string H(testing::kHeader);
const std::string E(testing::kEnd);
const std::string kLibraryRecord = "0C 02000000 'Lib' ";
// Classes of library 2 with one member: a String "s", an Object "o", a primitive "p".
const std::string kWithString = kLibraryRecord + "05 01000000 'C' 01000000 's' 01 02000000 ";
const std::string kWithObject = kLibraryRecord + "05 01000000 'C' 01000000 'o' 02 02000000 ";
std::string withPrimitive(std::string_view code) {
  return kLibraryRecord + "05 01000000 'C' 01000000 'p' 00 " + std::string(code) + " 02000000 ";
}

struct Case {
  const char* name;
  std::string bytes;
  const char* message;  // a part of the expected error
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class DecodeError : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeError, IsRefusedWithAClearMessage) {
  const Case& c = GetParam();
  auto doc = decode(bytesOf(c.bytes));
  ASSERT_FALSE(doc.ok()) << c.name;
  EXPECT_NE(doc.error().find(c.message), std::string::npos) << doc.error();
}

const Case kCases[] = {
    // The stream
    {"Empty", "", "too few for an NRBF stream"},
    {"NotAHeader", "01 01000000 FFFFFFFF 01000000 00000000 0B", "does not start with"},
    {"Version", "00 01000000 FFFFFFFF 02000000 00000000 0B", "version 2.0 is not 1.0"},
    {"RootIdZero", "00 00000000 FFFFFFFF 01000000 00000000 0B", "root id 0"},
    {"NoMessageEnd", H + "06 01000000 'hi'", "ends before MessageEnd"},
    {"BytesAfterEnd", H + "06 01000000 'hi'" + E + " 00", "1 bytes after MessageEnd"},
    {"RootMissing", "00 05000000 FFFFFFFF 01000000 00000000 06 01000000 'hi'" + E,
     "root object 5 is not in the data"},
    {"RootMissingFarAboveTheRecordCount",
     "00 FFFFFF7F FFFFFFFF 01000000 00000000 06 01000000 'hi'" + E,
     "root object 2147483647 is not in the data"},
    {"SecondHeader", H + "00", "a second stream header"},
    {"UnknownRecord", H + "13", "unknown record type 19"},
    {"ClassWithMembers", H + "03 01000000 'C' 00000000 02000000" + E, "not supported"},
    {"MethodCall", H + "15", "remoting method records"},
    {"NullAtTopLevel", H + "0A" + E, "cannot stand at top level"},
    // Ids and references
    {"DuplicateId", H + "06 01000000 'a' 06 01000000 'b'" + E, "id 1 is used twice"},
    {"DuplicateIdFarAboveTheRecordCount", H + "06 FFFFFF7F 'a' 06 FFFFFF7F 'b'" + E,
     "id 2147483647 is used twice"},
    {"LibraryWithAnObjectsId", H + "06 02000000 'a' 0C 02000000 'Lib' 06 01000000 'b'" + E,
     "id 2 is used twice"},
    {"ObjectWithALibrarysId", H + kLibraryRecord + "06 02000000 'a'" + E, "id 2 is used twice"},
    {"StringWithNegativeId", H + "06 FFFFFFFF 'a'" + E, "needs a positive id"},
    {"ValueTypeAtTopLevel", H + kLibraryRecord + "05 FFFFFFFF 'C' 00000000 02000000" + E,
     "at top level"},
    {"DanglingReference", H + kWithString + "09 07000000" + E, "id 7, which is not in the data"},
    {"ReferenceToLibrary", H + kWithString + "09 02000000" + E, "a reference to library 2"},
    {"ReferenceOfWrongKind", H + kWithString + "09 01000000" + E,
     "member 's' of C, declared String, refers to class C"},
    {"ReferenceToIdZero", H + kWithString + "09 00000000" + E, "a reference to id 0"},
    {"UnknownLibrary", H + "05 01000000 'C' 00000000 07000000" + E,
     "library id 7 names no library read before"},
    {"UnknownMetadata", H + "01 01000000 05000000" + E, "class record 5, not read before"},
    // Slots
    {"NullRunInAClass", H + kWithObject + "0D 02" + E, "cannot fill member 'o' of C"},
    {"ClassInAStringSlot", H + kWithString + "05 03000000 'D' 00000000 02000000" + E,
     "cannot fill member 's' of C, declared String"},
    {"MessageEndInsideARecord", H + kWithString + E, "a MessageEnd record cannot fill"},
    {"NullRunTooLong", H + "11 01000000 02000000 0D 03" + E, "a run of 3 nulls where 2"},
    {"NullRunOfZero", H + "11 01000000 02000000 0D 00" + E, "a run of 0 nulls"},
    // Arrays
    {"ArrayTooLong", H + "11 01000000 00002000" + E, "of 2097152 elements (limit 1048576)"},
    {"ArrayNegativeLength", H + "11 01000000 FFFFFFFF" + E, "of -1 elements"},
    {"PrimitiveArrayShort", H + "0F 01000000 E8030000 08 00000000" + E,
     "an array of 1000 Int32 needs at least 4000 bytes"},
    {"LowerBounds", H + "07 01000000 03 01000000 02000000 00000000 00 08" + E, "lower bounds"},
    {"RankAboveLimit", H + "07 01000000 02 02000000 02000000 02000000 00 08" + E,
     "rank 2 above the limit of 1"},
    {"RectangularRankOne", H + "07 01000000 02 01000000 02000000 00 08" + E,
     "a rectangular array of rank 1"},
    {"JaggedOfInts", H + "07 01000000 01 01000000 02000000 00 08" + E,
     "a jagged array whose elements are not arrays"},
    // Metadata
    {"DuplicateMember",
     H + kLibraryRecord + "05 01000000 'C' 02000000 'a' 'a' 00 00 08 08 02000000" + E,
     "declares member 'a' twice"},
    {"BinaryType8", H + kLibraryRecord + "05 01000000 'C' 01000000 'a' 08 02000000" + E,
     "invalid binary type 8"},
    {"PrimitiveType4", H + withPrimitive("04") + "00" + E, "invalid primitive type 4"},
    {"PrimitiveType0", H + withPrimitive("00") + "00" + E, "invalid primitive type 0"},
    {"PrimitiveTypeString", H + withPrimitive("12") + "00" + E, "invalid primitive type 18"},
    {"TypedPrimitiveNull", H + kWithObject + "08 11" + E, "invalid primitive type 17"},
    {"TooManyMembers", H + kLibraryRecord + "05 01000000 'C' 01010000" + E, "declares 257 members"},
    {"AssemblyInClassName", H + kLibraryRecord + "05 01000000 'C, Lib' 00000000 02000000" + E,
     "must not carry an assembly name"},
    {"PointerType", H + kLibraryRecord + "05 01000000 'C*' 00000000 02000000" + E, "pointer"},
    {"GenericsTooDeep",
     H + "04 01000000 'A`1[[B`1[[C`1[[D`1[[E`1[[F, x]], x]], x]], x]], x]]' 00000000" + E,
     "nested deeper than 4"},
    {"EmptyLibraryName", H + "0C 02000000 ''" + E, "needs a simple name"},
    // Values
    {"StringLengthFifthByte", H + "06 01000000 FFFFFFFF0F" + E, "above 2^31-1"},
    {"StringAboveLimit", H + "06 01000000 80808001" + E, "more than the limit of 1048576"},
    {"StringNotUtf8", H + "06 01000000 02 C328" + E, "not valid UTF-8"},
    {"StringOverlong", H + "06 01000000 02 C0AF" + E, "not valid UTF-8"},
    {"SurrogateChar", H + withPrimitive("03") + "EDA080" + E, "invalid UTF-8 in a Char"},
    {"DecimalText", H + withPrimitive("05") + "'1e5'" + E, "not a decimal number"},
    {"DecimalTooBig", H + withPrimitive("05") + "'79228162514264337593543950336'" + E,
     "not a decimal number"},
    {"DateTimeTooLate", H + withPrimitive("0D") + "FFFFFFFFFFFFFF3F" + E, "beyond 9999-12-31"},
    {"TruncatedValue", H + withPrimitive("08") + "0100", "member 'p' of C: truncated Int32 value"},
};

INSTANTIATE_TEST_SUITE_P(Nrbf, DecodeError, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain of value types, each holding the next inline, `depth` records deep.
std::vector<std::uint8_t> nestedValueTypes(std::size_t depth) {
  std::string bytes = H + kLibraryRecord + "05 01000000 'A' 01000000 'a' 04 'A' 02000000 02000000 ";
  for (std::size_t i = 1; i < depth; ++i)
    bytes += "01 FFFFFFFF 01000000 ";
  return bytesOf(bytes + "0A" + E);
}

TEST(NrbfDecodeLimits, NestingIsBoundedWithoutRecursion) {
  EXPECT_TRUE(decode(nestedValueTypes(32)).ok());
  auto tooDeep = decode(nestedValueTypes(33));
  ASSERT_FALSE(tooDeep.ok());
  EXPECT_NE(tooDeep.error().find("nested deeper than 32"), std::string::npos) << tooDeep.error();

  // With the limit lifted, 10,000 levels decode on an explicit stack; the encoder, which
  // recurses, refuses them instead of overflowing.
  DecodeLimits deep;
  deep.maxDepth = 20'000;
  auto doc = decode(nestedValueTypes(10'000), deep);
  ASSERT_TRUE(doc.ok()) << doc.error();
  auto bytes = encode(*doc);
  ASSERT_FALSE(bytes.ok());
  EXPECT_NE(bytes.error().find("value types nested deeper than"), std::string::npos);
}

TEST(NrbfDecodeLimits, CountsAndMemoryAreCapped) {
  struct LimitCase {
    const char* name;
    DecodeLimits limits;
    std::string bytes;
    const char* message;
  };
  auto with = [](auto change) {
    DecodeLimits l;
    change(l);
    return l;
  };
  const std::string twoStrings = H + "06 01000000 'a' 06 02000000 'b'" + E;
  const LimitCase cases[] = {
      {"records", with([](DecodeLimits& l) { l.maxRecords = 3; }), twoStrings,
       "more than 3 records"},
      {"input", with([](DecodeLimits& l) { l.maxInputBytes = 20; }), twoStrings,
       "more than the limit of 20"},
      {"memory", with([](DecodeLimits& l) { l.maxMemoryBytes = 1000; }),
       H + "11 01000000 00010000 0E 00010000" + E, "more than 1000 bytes of memory"},
      {"slots", with([](DecodeLimits& l) { l.maxTotalArraySlots = 3; }),
       H + "11 01000000 02000000 0D 02 11 02000000 02000000 0D 02" + E,
       "more than 3 array elements"},
      {"libraries", with([](DecodeLimits& l) { l.maxLibraries = 1; }),
       H + "0C 02000000 'A' 0C 03000000 'B' 06 01000000 'a'" + E, "more than 1 libraries"},
      {"classes", with([](DecodeLimits& l) { l.maxClassRecords = 1; }),
       H + "04 01000000 'A' 00000000 04 02000000 'B' 00000000" + E, "more than 1 class records"},
      {"names", with([](DecodeLimits& l) { l.maxNameBytes = 4; }),
       H + "04 01000000 'Abcde' 00000000" + E, "more than the limit of 4"},
  };
  for (const auto& c : cases) {
    auto doc = decode(bytesOf(c.bytes), c.limits);
    ASSERT_FALSE(doc.ok()) << c.name;
    EXPECT_NE(doc.error().find(c.message), std::string::npos) << c.name << ": " << doc.error();
  }
}

TEST(NrbfDecodeLimits, AreChargedForWhatTheDataHoldsNotForTheLimits) {
  // Memory is estimated from the names and values read, so a generous name limit costs nothing.
  DecodeLimits generous;
  generous.maxNameBytes = std::size_t{1} << 30;
  auto doc = decode(bytesOf(H + kWithString + "06 03000000 'x'" + E), generous);
  EXPECT_TRUE(doc.ok()) << doc.error();
}

TEST(NrbfDecode, ForwardReferencesAndCyclesResolve) {
  // A root class whose member refers to an array written after it, whose element is the root.
  auto doc = decode(bytesOf(H + kWithObject + "09 03000000 10 03000000 01000000 09 01000000" + E));
  ASSERT_TRUE(doc.ok()) << doc.error();
  const ClassObject* root = doc->root()->asClass();
  const ArrayObject* array = root->value(0).asArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->items()[0].object(), root);
  auto again = encode(*doc);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(*again, bytesOf(H + kWithObject + "09 03000000 10 03000000 01000000 09 01000000" + E));
}

TEST(NrbfDecode, AcceptsWhatTheFormatAllowsBeyondWhatDotNetWrites) {
  // A library just before a record inside a member list, a boolean byte other than 0 and 1,
  // and the internal "local, ambiguous" DateTime kind.
  auto doc = decode(
      bytesOf(H + kWithObject + "0C 03000000 'Other' 05 04000000 'D' 00000000 03000000" + E));
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_EQ(doc->root()->asClass()->value(0).asClass()->library(), "Other");

  auto flags = decode(bytesOf(H + withPrimitive("01") + "07" + E));
  ASSERT_TRUE(flags.ok()) << flags.error();
  EXPECT_EQ(flags->root()->asClass()->get<bool>("p").value(), true);

  auto ambiguous = decode(bytesOf(H + withPrimitive("0D") + "00C000995C0ADCC8" + E));
  ASSERT_TRUE(ambiguous.ok()) << ambiguous.error();
  EXPECT_EQ(ambiguous->root()->asClass()->get<DateTime>("p")->kind,
            DateTimeKind::LocalAmbiguousDst);
}

}  // namespace
}  // namespace engine::storage::nrbf
