// Game code reads decoded records by member name with the types checked.
#include "engine/storage/Nrbf.h"
#include "tests/engine/storage/ByteNotation.h"
#include "tests/engine/storage/GoldenFiles.h"

#include <gtest/gtest.h>

namespace engine::storage::nrbf {
namespace {

// Walks a decoded list of classes down to nested members. Every typed getter returns a Result, so
// a wrong name or type shows up as an error text here and not as a crash further on.
TEST(NrbfRead, SessionsByMemberName) {
  auto doc = decode(testing::readGolden("SessionsData.dat"));
  ASSERT_TRUE(doc.ok()) << doc.error();
  const ClassObject& root = *doc->root()->asClass();
  auto sessions = root.getList("sessionData");
  ASSERT_TRUE(sessions.ok()) << sessions.error();
  ASSERT_EQ(sessions->size(), 3u);

  // A null string and an empty one are different values in the stream, and the second and third
  // sessions hold one of each. A plain std::string could not tell them apart, hence the optional.
  std::vector<std::optional<std::string>> ids;
  for (const Value& item : *sessions) {
    const ClassObject* session = item.asClass();
    ASSERT_NE(session, nullptr);
    // The name has to match the stored member letter for letter, so this spelling must stay as it
    // is in the file.
    auto segment = session->getClass("userSegementData");
    // A null member is a legal answer, given as ok with a null pointer, so both the result and the
    // pointer are checked before use.
    ASSERT_TRUE(segment.ok() && *segment) << segment.error();
    auto id = (*segment)->getString("userId");
    ASSERT_TRUE(id.ok()) << id.error();
    // The first star opens the Result, the second the optional inside it.
    ids.push_back(id->has_value() ? std::optional<std::string>(**id) : std::nullopt);
  }
  EXPECT_EQ(ids, (std::vector<std::optional<std::string>>{"rewarded_viewer", std::nullopt, ""}));

  const ClassObject& first = *(*sessions)[0].asClass();
  // A tick is 100 nanoseconds, so 7502500000 ticks are 750.25 seconds.
  EXPECT_EQ(first.get<TimeSpan>("sessionDuration")->ticks, 7502500000);
  // After whole days of 864000000000 ticks, 324000000000 remain, which is 9 hours. The kind is
  // compared along with the ticks.
  EXPECT_EQ(first.get<DateTime>("startTime").value(),
            (DateTime{638451396000000000, DateTimeKind::Local}));
}

TEST(NrbfRead, EnumsAndSingleValues) {
  auto inventory = decode(testing::readGolden("Inventory.dat"));
  ASSERT_TRUE(inventory.ok()) << inventory.error();
  auto slots = listItems(*inventory->root()->asClass());
  ASSERT_TRUE(slots.ok()) << slots.error();
  // An enum is read as its underlying number; the decoder hands out no enumerator names.
  EXPECT_EQ((*slots)[0].asClass()->getEnum("state").value(), 1);
  EXPECT_EQ((*slots)[1].asClass()->getEnum("state").value(), 0);

  // A lone number is stored as an object of class System.Int32, while a lone string is a record of
  // its own. readSingleValue hides that difference from the caller.
  auto number = decode(testing::readGolden("int.dat"));
  EXPECT_EQ(readSingleValue<std::int32_t>(*number).value(), 42);
  auto text = decode(testing::readGolden("string.dat"));
  EXPECT_EQ(readSingleValue<std::string>(*text).value(), "hello");
  auto when = decode(testing::readGolden("datetime.dat"));
  // The last seven digits, 1234567, are the fraction of a second, so a read that rounded to
  // milliseconds would fail here.
  EXPECT_EQ(readSingleValue<DateTime>(*when).value(),
            (DateTime{638452458151234567, DateTimeKind::Local}));
}

TEST(NrbfRead, MismatchesNameTheMemberAndBothTypes) {
  Document doc;
  // The reference is used again after further records are added to doc, so addClass must not move
  // records it has already made.
  ClassObject& record = doc.addClass("Demo.R", "Game");
  // A null says nothing about its own type, so the member "none" is given a declared type as well.
  record.set("n", 5)
      .set("s", doc.string("x"))
      .set("e", addEnum(doc, "Demo.Mode", "Game", 2))
      .set("c", doc.addClass("Demo.C", "Game"))
      .set("none", MemberType::string(), nullptr);
  // The getters return Results of different types. Keeping only success or the error text lets
  // them all sit in one table.
  auto drop = [](auto result) -> Result<void> {
    if (!result) return Error{result.error()};
    return {};
  };
  const std::pair<Result<void>, const char*> cases[] = {
      {drop(record.get<std::int64_t>("n")), "Demo.R.n is Int32, not Int64"},
      {drop(record.get<std::int32_t>("nope")), "Demo.R has no member 'nope'"},
      {drop(record.getString("n")), "Demo.R.n is Int32, not String"},
      {drop(record.getClass("s")), "Demo.R.s is String, not a class"},
      {drop(record.getArray("c")), "Demo.R.c is class Demo.C, not an array"},
      {drop(record.getEnum<std::int64_t>("e")), "Demo.R.e: Demo.Mode.value__ is Int32, not Int64"},
      {drop(record.getEnum("none")), "Demo.R.none is null, not an enum"},
      {drop(record.getList("c")), "Demo.R.c: Demo.C is not a List`1"},
  };
  for (const auto& [result, message] : cases) {
    ASSERT_FALSE(result.ok()) << message;
    EXPECT_EQ(result.error(), message);
  }
  // Nulls read as "nothing" where a null is a legal value.
  EXPECT_EQ(record.getString("none").value(), std::nullopt);
  EXPECT_EQ(record.getClass("none").value(), nullptr);
  EXPECT_TRUE(record.getList("none")->empty());
}

// .NET numbers records from 1 up; a stream may use any positive ids, in any order.
TEST(NrbfRead, IdsFarAboveTheRecordCountResolve) {
  // Ids are written low byte first, so FFFFFF7F is 2147483647, the largest positive 32-bit
  // integer, and FEFFFF7F is one less. A table sized by the highest id would need billions of
  // slots for a handful of records. The member also refers to its string before the string arrives
  // in the stream.
  const std::string bytes = std::string(testing::kHeader) +
                            "0C FFFFFF7F 'Lib' 05 01000000 'C' 01000000 's' 01 FFFFFF7F 09 FEFFFF7F"
                            " 06 FEFFFF7F 'far'" +
                            std::string(testing::kEnd);
  auto doc = decode(testing::bytesOf(bytes));
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_EQ(doc->root()->asClass()->getString("s").value(), "far");
}

// The error names what the root really holds: a string by its type, a number by the class that
// wraps it, and a document with no root as "nothing".
TEST(NrbfRead, ASingleValueOfAnotherTypeIsRefused) {
  const Document text = singleStringDocument("hello");
  const Document number = singleValueDocument(std::int32_t{42});
  Document record;
  record.setRoot(record.addClass("LevelSaveData", "Game"));
  EXPECT_EQ(readSingleValue<std::int32_t>(text).error(), "the document holds String, not Int32");
  EXPECT_EQ(readSingleValue<float>(number).error(),
            "the document holds class System.Int32, not Single");
  EXPECT_EQ(readSingleValue<std::string>(record).error(),
            "the document holds class LevelSaveData, not String");
  EXPECT_EQ(readSingleValue<DateTime>(number).error(),
            "the document holds class System.Int32, not DateTime");
  EXPECT_EQ(readSingleValue<bool>(Document{}).error(), "the document holds nothing, not Boolean");
}

}  // namespace
}  // namespace engine::storage::nrbf
