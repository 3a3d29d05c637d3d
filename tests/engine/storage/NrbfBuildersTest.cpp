// Records built from game data with the builders encode to exactly the bytes .NET wrote for the
// same data.
#include "engine/storage/Nrbf.h"
#include "tests/engine/storage/GoldenFiles.h"

#include <gtest/gtest.h>

namespace engine::storage::nrbf {
namespace {

using testing::kGoldenLibrary;
using testing::readGolden;

const std::string kLib(kGoldenLibrary);

DateTime local(std::int64_t ticks) {
  return {ticks, DateTimeKind::Local};
}

void expectBytes(const Document& doc, std::string_view golden) {
  auto bytes = encode(doc);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  EXPECT_EQ(*bytes, readGolden(golden)) << golden;
}

TEST(NrbfBuilders, SingleValuesAreBoxedAsDotNetBoxesThem) {
  expectBytes(singleValueDocument(std::int32_t{42}), "int.dat");
  expectBytes(singleValueDocument(1.5f), "float.dat");
  expectBytes(singleValueDocument(true), "bool.dat");
  expectBytes(singleValueDocument(local(638452458151234567)), "datetime.dat");
  expectBytes(singleStringDocument("hello"), "string.dat");
  expectBytes(singleStringDocument(
                  R"({"level":3,"bonusFactor":0.05,"totalBonusFactor":0.15000000596046449})"),
              "json.dat");
}

TEST(NrbfBuilders, PlainRecords) {
  Document level;
  level.setRoot(level.addClass("LevelSaveData", kLib)
                    .set("levelId", 7)
                    .set("stageId", 12)
                    .set("levelIndex", 2)
                    .set("stageIndex", 3));
  expectBytes(level, "LevelSaveData.dat");

  Document sound;
  sound.setRoot(sound.addClass("SoundData", kLib).set("soundActive", false));
  expectBytes(sound, "SoundData.dat");
}

TEST(NrbfBuilders, DailyGiftsWithAListOfRecords) {
  Document doc;
  const bool gifts[7][2] = {{true, true},   {true, true},   {true, true},  {true, false},
                            {false, false}, {false, false}, {false, false}};
  std::vector<Value> days;
  for (const auto& g : gifts) {
    days.emplace_back(
        doc.addClass("DayGiftData", kLib).set("isUnlocked", g[0]).set("isCollected", g[1]));
  }
  ClassObject& data = doc.addClass("DailyGiftsData", kLib);
  data.set("dayGiftData", addList(doc, MemberType::userClass("DayGiftData", kLib), days))
      .set("lastGiftOpenOn", local(638451072000000000))
      .set("lastGiftCollected", 3)
      .set("numOfGiftsCollected", 0);
  doc.setRoot(data);
  expectBytes(doc, "DailyGiftsData.dat");
}

struct Session {
  const char* userId;  // nullptr: no id
  std::int64_t duration, rest, start, end;
};

// SessionsData { sessionData: List<SessionData> }; `shared` makes the first two sessions hold
// one string instance, as the game does when it copies a segment's id.
Document sessions(const std::vector<Session>& list, bool shared) {
  Document doc;
  std::vector<Value> items;
  StringObject* sharedId = nullptr;
  for (const Session& s : list) {
    ClassObject& segment = doc.addClass("UserSegementData", kLib);
    if (!s.userId) {
      segment.set("userId", MemberType::string(), nullptr);
    } else if (shared && items.size() < 2) {
      if (!sharedId) sharedId = &doc.addString(s.userId);
      segment.set("userId", *sharedId);
    } else {
      segment.set("userId", doc.string(s.userId));
    }
    items.emplace_back(doc.addClass("SessionData", kLib)
                           .set("userSegementData", segment)
                           .set("sessionDuration", TimeSpan{s.duration})
                           .set("restTime", TimeSpan{s.rest})
                           .set("startTime", local(s.start))
                           .set("endTime", local(s.end)));
  }
  ClassObject& root = doc.addClass("SessionsData", kLib);
  root.set("sessionData", addList(doc, MemberType::userClass("SessionData", kLib), items));
  doc.setRoot(root);
  return doc;
}

// Values point into the document that holds them; one that points into another is refused,
// as a root or as a member, rather than written under an id nothing defines.
TEST(NrbfBuilders, AnObjectOfAnotherDocumentIsRefused) {
  Document other;
  ClassObject& stranger = other.addClass("LevelSaveData", kLib).set("levelId", 1);

  Document rootElsewhere;
  rootElsewhere.addClass("SoundData", kLib).set("soundActive", true);
  rootElsewhere.setRoot(stranger);
  auto root = encode(rootElsewhere);
  ASSERT_FALSE(root.ok());
  EXPECT_NE(root.error().find("another document"), std::string::npos) << root.error();

  Document memberElsewhere;
  memberElsewhere.setRoot(memberElsewhere.addClass("MapData", kLib).set("level", stranger));
  auto member = encode(memberElsewhere);
  ASSERT_FALSE(member.ok());
  EXPECT_NE(member.error().find("MapData.level: refers to an object of another document"),
            std::string::npos)
      << member.error();
}

TEST(NrbfBuilders, SessionsWithNullAndEmptyIds) {
  expectBytes(
      sessions({{"rewarded_viewer", 7502500000, 0, 638451396000000000, 638451403502500000},
                {nullptr, 11905000000, 343597500000, 638451747100000000, 638451759005000000},
                {"", 618750000, 464996250000, 638452224001250000, 638452224620000000}},
               false),
      "SessionsData.dat");
}

TEST(NrbfBuilders, OneStringInstanceTwiceIsWrittenOnceAndReferenced) {
  expectBytes(
      sessions({{"segment_A", 6000000000, 0, 638453160000000000, 638453166000000000},
                {"segment_A", 18000000000, 66000000000, 638453232000000000, 638453250000000000},
                {"segment_A", 3000000000, 270000000000, 638453520000000000, 638453523000000000}},
               true),
      "SessionsDataSharedString.dat");
}

TEST(NrbfBuilders, InventoryListWithEnumFields) {
  Document doc;
  const int slots[5][4] = {{0, 1, 1, 1}, {1, 0, 0, 0}, {2, 3, 1, 0}, {3, 0, 0, 0}, {4, 2, 1, 1}};
  std::vector<Value> items;
  for (const auto& s : slots) {
    items.emplace_back(doc.addClass("ItemSlot", kLib)
                           .set("id", s[0])
                           .set("amount", s[1])
                           .set("state", addEnum(doc, "State", kLib, s[2]))
                           .set("isSelected", s[3] == 1));
  }
  doc.setRoot(addList(doc, MemberType::userClass("ItemSlot", kLib), items));
  expectBytes(doc, "Inventory.dat");
}

}  // namespace
}  // namespace engine::storage::nrbf
