// The JSON form developers read and edit: its shape, edits that pack, and errors with paths.
#include "engine/storage/Nrbf.h"
#include "tests/engine/storage/GoldenFiles.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace engine::storage::nrbf {
namespace {

// Checks the JSON form of documents from both ends. The first tests look at what toJson writes for
// a golden file and for a small hand-built document; the next ones pass edited or awkward values
// through fromJson and encode to see that they survive. The last ones feed fromJson faulty text
// and look for the message and path it reports.
TEST(NrbfJson, ShowsObjectsUnderTheirFileIds) {
  auto doc = decode(testing::readGolden("SessionsDataSharedString.dat"));
  ASSERT_TRUE(doc.ok()) << doc.error();
  auto text = toJson(*doc);
  ASSERT_TRUE(text.ok()) << text.error();
  const auto json = nlohmann::json::parse(*text);
  std::map<int, nlohmann::json> byId;
  for (const auto& object : json["objects"])
    byId[object["id"].get<int>()] = object;
  // The records of the file, in its order: list 3, array 4, sessions 5-7, segments 8-10.
  ASSERT_EQ(byId.size(), 9u);
  // "Single" is the kind of array here, as opposed to jagged or rectangular, not the
  // floating-point type of that name.
  EXPECT_EQ(byId[4]["array"], "Single");
  EXPECT_EQ(byId[8]["class"], "UserSegementData");
  // The shared string is defined once under its file id and referenced after; the other
  // instance with equal text is plain text.
  EXPECT_EQ(byId[8]["members"][0]["value"], (nlohmann::json{{"id", 11}, {"string", "segment_A"}}));
  EXPECT_EQ(byId[9]["members"][0]["value"], (nlohmann::json{{"ref", 11}}));
  EXPECT_EQ(byId[10]["members"][0]["value"], "segment_A");
  // Dates carry their kind and a readable text; time spans their text.
  const auto& start = byId[5]["members"][3];
  EXPECT_EQ(start["type"], "DateTime");
  EXPECT_EQ(start["value"]["kind"], "Local");
  EXPECT_EQ(start["value"]["text"], "2024-03-06T10:00:00.0000000");
  EXPECT_EQ(byId[5]["members"][1]["value"]["text"], "00:10:00");
}

TEST(NrbfJson, SmallDocumentReadsAsWritten) {
  Document doc;
  doc.setRoot(doc.addClass("LevelSaveData", "Game").set("levelId", 7).set("bonus", 0.15f));
  auto json = toJson(doc);
  ASSERT_TRUE(json.ok()) << json.error();
  // The whole text is compared, so key order and indentation are part of the form. The float is
  // written with the digits a Single needs: widened to double it would read 0.15000000596046448.
  EXPECT_EQ(*json, R"({
  "format": "nrbf-document/1",
  "root": 1,
  "objects": [
    {
      "id": 1,
      "class": "LevelSaveData",
      "library": "Game",
      "members": [
        {
          "name": "levelId",
          "type": "Int32",
          "value": 7
        },
        {
          "name": "bonus",
          "type": "Single",
          "value": 0.15
        }
      ]
    }
  ]
})");
}

TEST(NrbfJson, AnEditedDumpPacksToTheEditedRecord) {
  auto doc = decode(testing::readGolden("LevelSaveData.dat"));
  std::string json = toJson(*doc).value();
  const std::string from = R"("value": 12)", to = R"("value": 99)";
  // Replaces the first match only, so this depends on stageId being the first member whose value
  // starts with 12. Without a match, find gives npos and replace throws.
  json.replace(json.find(from), from.size(), to);
  auto packed = fromJson(json);
  ASSERT_TRUE(packed.ok()) << packed.error();
  auto reread = decode(encode(*packed).value());
  ASSERT_TRUE(reread.ok()) << reread.error();
  // Reading the member by name proves that the edit hit stageId and not another number.
  EXPECT_EQ(reread->root()->asClass()->get<std::int32_t>("stageId").value(), 99);
}

TEST(NrbfJson, ValuesJsonNumbersCannotHoldSurviveExactly) {
  Document doc;
  ClassObject& c = doc.addClass("Demo.Odd", "Game");
  // The low bit makes this differ from the usual quiet NaN, 7FC00000, so writing just "NaN" would
  // lose it.
  c.set("nan", std::bit_cast<float>(0x7FC00001u))
      .set("largest", std::numeric_limits<float>::max())
      .set("lowest", std::numeric_limits<float>::lowest())
      .set("tiny", std::numeric_limits<float>::denorm_min())
      .set("inf", -HUGE_VAL)
      .set("negativeZero", -0.0)
      .set("big", std::uint64_t{18446744073709551615u})
      .set("low", std::int64_t{INT64_MIN})
      .set("emoji", doc.addArray(MemberType::ofPrimitive(PrimitiveType::Char),
                                 {char16_t{0xD83D}, char16_t{0xDE00}}))
      .set("money", Decimal{"-0.0001"});
  doc.setRoot(c);
  auto json = toJson(doc);
  ASSERT_TRUE(json.ok()) << json.error();
  auto packed = fromJson(*json);
  ASSERT_TRUE(packed.ok()) << packed.error();
  // Equal bytes cover all the members at once; the checks after it show which value went wrong.
  // NaN needs its bits compared because it never equals itself, and -0.0 needs signbit because it
  // equals 0.0.
  EXPECT_EQ(encode(*packed).value(), encode(doc).value());
  const ClassObject& back = *packed->root()->asClass();
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back.get<float>("nan").value()), 0x7FC00001u);
  EXPECT_EQ(back.get<double>("inf").value(), -HUGE_VAL);
  EXPECT_EQ(back.get<float>("largest").value(), std::numeric_limits<float>::max());
  EXPECT_EQ(back.get<float>("lowest").value(), std::numeric_limits<float>::lowest());
  EXPECT_EQ(back.get<float>("tiny").value(), std::numeric_limits<float>::denorm_min());
  EXPECT_TRUE(std::signbit(back.get<double>("negativeZero").value()));
  EXPECT_EQ(back.get<std::uint64_t>("big").value(), 18446744073709551615u);
  EXPECT_EQ(back.get<std::int64_t>("low").value(), INT64_MIN);
  EXPECT_EQ((*back.getArray("emoji"))->items()[0], Value(char16_t{0xD83D}));
  EXPECT_EQ(back.get<Decimal>("money")->text, "-0.0001");
}

// Wraps the members in one class object with id 1. The paths expected below therefore start at
// objects[0], and a member that defines id 1 again collides with the wrapper.
std::string dump(const std::string& members) {
  return R"({"format": "nrbf-document/1", "root": 1, "objects": [
    {"id": 1, "class": "C", "library": "Game", "members": [)" +
         members + "]}]}";
}

TEST(NrbfJson, MistakesAreReportedWithTheirPath) {
  // Each case has one mistake. The numbers sit just past a limit: 4294967296 is 2^32, and
  // 3.4028236e38 is above about 3.40282357e38, up to which a number still rounds to the largest
  // float.
  const std::pair<std::string, const char*> cases[] = {
      {"{", "not valid JSON"},
      {R"({"objects": []})", "not an NRBF document dump"},
      {dump(R"({"name": "a", "type": "Int33", "value": 1})"),
       "objects[0].members[0].type: expected a type"},
      {dump(R"({"name": "a", "type": "Int32", "value": 4294967296})"),
       "objects[0].members[0].value: the integer is out of range"},
      {dump(R"({"name": "a", "type": "Single", "value": 3.4028236e38})"),
       "objects[0].members[0].value: the number is out of range for Single"},
      {dump(R"({"name": "a", "type": "Boolean", "value": 1})"),
       "objects[0].members[0].value: expected true or false"},
      {dump(R"({"name": "a", "type": "DateTime", "value": {"ticks": 1, "kind": "Mars"}})"),
       "objects[0].members[0].value: \"kind\" must be"},
      {dump(R"({"name": "a", "type": "Object", "value": {"ref": 9}})"),
       "objects[0].members[0].value: no object has id 9"},
      {dump(
           R"({"name": "a", "type": "Int32", "value": 1}, {"name": "a", "type": "Int32", "value": 2})"),
       "objects[0].members[1]: a second member of that name"},
      {dump(R"({"name": "a", "type": "String", "value": {"id": 1, "string": "x"}})"),
       "objects[0].members[0].value: id 1 is used twice"},
      {R"({"format": "nrbf-document/1", "root": 2, "objects": [{"id": 1, "string": "x"}]})",
       "\"root\" names no object"},
      {R"({"format": "nrbf-document/1", "root": 1, "objects": [{"id": 1}]})",
       "objects[0]: needs \"class\", \"array\" or \"string\""},
  };
  for (const auto& [json, message] : cases) {
    auto doc = fromJson(json);
    ASSERT_FALSE(doc.ok()) << json;
    // Only part of the message is matched, so its wording may grow after the given text.
    EXPECT_NE(doc.error().find(message), std::string::npos) << doc.error();
  }
}

TEST(NrbfJson, InlineNestingIsBounded) {
  // Built from the inside out: each pass wraps the value so far in one more S, which gives 40
  // levels against a limit of 32.
  std::string value = "null";
  for (int i = 0; i < 40; ++i) {
    value =
        R"({"class": "S", "library": "Game", "members": [{"name": "s", "type": {"class": "S", "library": "Game"}, "value": )" +
        value + "}]}";
  }
  auto doc = fromJson(
      dump(R"({"name": "s", "type": {"class": "S", "library": "Game"}, "value": )" + value + "}"));
  ASSERT_FALSE(doc.ok());
  EXPECT_NE(doc.error().find("value types nested deeper than 32"), std::string::npos)
      << doc.error();
}

}  // namespace
}  // namespace engine::storage::nrbf
