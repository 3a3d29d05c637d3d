// Layouts .NET's BinaryFormatter was seen to write for shapes the golden files do not cover:
// strings met twice, nulls, nested value types, enums and references in one record; a list at
// the root; decimals, chars, primitive, string and object arrays, boxed values in object fields.
#include "engine/storage/Nrbf.h"
#include "tests/engine/storage/ByteNotation.h"

#include <gtest/gtest.h>

namespace engine::storage::nrbf {
namespace {

using testing::bytesOf;

// Builds small documents by hand and holds their encoding to byte listings written out record by
// record. Each test fills a Document, names its root and passes it to expectEncodes, which checks
// the listing in both directions. Object ids in the listings follow the order in which the encoder
// reaches things from the root, not the order in which a test adds them, so moving a member can
// renumber the records after it.
const std::string kGame = "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The library record takes id 2, right after the root's id 1, and class records name their library
// by that number. The quoted name has to stay equal to kGame.
const std::string kGameRecord =
    "0C 02000000 'Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null' ";

// Decodes the expected bytes rather than the encoder's own output, so the reader is still tested
// against the listing when the first comparison fails.
void expectEncodes(const Document& doc, const std::vector<std::uint8_t>& expected) {
  auto bytes = encode(doc);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  EXPECT_EQ(*bytes, expected);
  // And the reader takes the bytes back to a document that encodes the same.
  auto decoded = decode(expected);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(encode(*decoded).value(), expected);
}

TEST(NrbfDotNetLayout, RecordWithStringsNullNestedClassEnumDateAndSpan) {
  Document doc;
  StringObject& ann = doc.addString("Ann");
  ClassObject& stats = doc.addClass("Demo.Stats", kGame).set("hp", 10);
  ClassObject& save = doc.addClass("Demo.PlayerSave", kGame);
  // The same StringObject goes in twice: the first use writes the string under id 3, the second
  // only a reference, 09 03000000. A bare nullptr carries no type, so "note" has to state one.
  save.set("level", 7)
      .set("done", true)
      .set("name", ann)
      .set("alias", ann)
      .set("note", MemberType::string(), nullptr)
      .set("stats", stats)
      .set("mode", addEnum(doc, "Demo.Mode", kGame, 2))
      .set("saved", DateTime{0x08DC0A5C9900C000, DateTimeKind::Utc})
      .set("played", TimeSpan{90 * 60 * DateTime::kTicksPerSecond});
  doc.setRoot(save);
  // The class instance is written as a reference to id 4 and its record follows later, while the
  // enum sits inline under a negative id, FBFFFFFF = -5. The date's kind fills the top two bits of
  // its ticks: Utc is 1, so the leading byte 08 becomes 48. The span is 5400 s * 10,000,000 =
  // 54,000,000,000 ticks, or 0xC92A69C00.
  expectEncodes(doc, bytesOf(std::string(testing::kHeader) + kGameRecord + R"(
      05 01000000 'Demo.PlayerSave' 09000000
         'level' 'done' 'name' 'alias' 'note' 'stats' 'mode' 'saved' 'played'
         00 00 01 01 01 04 04 00 00
         08 01 'Demo.Stats' 02000000 'Demo.Mode' 02000000 0D 0C
         02000000
      07000000 01
      06 03000000 'Ann'
      09 03000000
      0A
      09 04000000
      05 FBFFFFFF 'Demo.Mode' 01000000 'value__' 00 08 02000000 02000000
      00C000995C0ADC48
      009CA6920C000000
      05 04000000 'Demo.Stats' 01000000 'hp' 00 08 02000000 0A000000
      0B)"));
}

TEST(NrbfDotNetLayout, ListAtTheRootWithSpareCapacity) {
  Document doc;
  std::vector<Value> items;
  for (int level : {2, 3}) {
    items.emplace_back(doc.addClass("LevelSaveData", kGame)
                           .set("levelId", level)
                           .set("stageId", 5)
                           .set("levelIndex", 0)
                           .set("stageIndex", 0));
  }
  doc.setRoot(addList(doc, MemberType::userClass("LevelSaveData", kGame), items));
  // Two items sit in an array of length 4, so _size is 2 and the spare slots are one run of nulls,
  // 0D 02. The second item repeats no member names: its 01 record points to object 4 for the
  // layout.
  expectEncodes(doc, bytesOf(std::string(testing::kHeader) + kGameRecord + R"(
      04 01000000 'System.Collections.Generic.List`1[[LevelSaveData, Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]'
         03000000 '_items' '_size' '_version'
         04 00 00 'LevelSaveData[]' 02000000 08 08
         09 03000000 02000000 02000000
      07 03000000 00 01000000 04000000 04 'LevelSaveData' 02000000
         09 04000000 09 05000000 0D 02
      05 04000000 'LevelSaveData' 04000000 'levelId' 'stageId' 'levelIndex' 'stageIndex'
         00 00 00 00 08 08 08 08 02000000
         02000000 05000000 00000000 00000000
      01 05000000 04000000 03000000 05000000 00000000 00000000
      0B)"));
}

TEST(NrbfDotNetLayout, DecimalCharArraysAndBoxedValues) {
  Document doc;
  ClassObject& misc = doc.addClass("Demo.Misc", kGame);
  misc.set("price", Decimal{"12.5"})
      .set("letter", char16_t{u'\u00E9'})
      .set("numbers", doc.addArray(MemberType::ofPrimitive(PrimitiveType::Int32), {1, 2}))
      .set("words", doc.addArray(MemberType::string(), {doc.string("a"), nullptr}))
      .set("boxed", MemberType::object(), 5)
      .set("many", doc.addArray(MemberType::object(), std::vector<Value>(300)));
  doc.setRoot(misc);
  // The boxed 5 carries its own type, 08 for the record and 08 for Int32. The 300 nulls exceed a
  // one-byte count, so they use 0E with four bytes, 2C010000 = 300, where a shorter run uses 0D.
  expectEncodes(doc, bytesOf(std::string(testing::kHeader) + kGameRecord + R"(
      05 01000000 'Demo.Misc' 06000000 'price' 'letter' 'numbers' 'words' 'boxed' 'many'
         00 00 07 06 02 05   05 03 08   02000000
      '12.5' C3A9 09 03000000 09 04000000 08 08 05000000 09 05000000
      0F 03000000 02000000 08 01000000 02000000
      11 04000000 02000000 06 06000000 'a' 0A
      10 05000000 2C010000 0E 2C010000
      0B)"));
}

TEST(NrbfDotNetLayout, ShortLibraryNameRecordOf117Bytes) {
  Document doc;
  doc.setRoot(doc.addClass("LevelSaveData", "Game")
                  .set("levelId", 2)
                  .set("stageId", 5)
                  .set("levelIndex", 0)
                  .set("stageIndex", 0));
  const auto expected = bytesOf(
      "00010000 00FFFFFF FF010000 00000000 000C0200 00000447 616D6505 01000000"
      "0D4C6576 656C5361 76654461 74610400 0000076C 6576656C 49640773 74616765"
      "49640A6C 6576656C 496E6465 780A7374 61676549 6E646578 00000000 08080808"
      "02000000 02000000 05000000 00000000 00000000 0B");
  // Header 17, library 10, class description 73, four Int32 values 16 and the end byte 1 make 117.
  // Checking this first tells a slip in the listing from a wrong encoding.
  ASSERT_EQ(expected.size(), 117u);
  expectEncodes(doc, expected);
}

}  // namespace
}  // namespace engine::storage::nrbf
