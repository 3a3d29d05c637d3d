// The decoded golden files hold the values expected.json lists for them (written beside the
// files by the same .NET run).
#include "engine/storage/Nrbf.h"
#include "tests/engine/storage/GoldenFiles.h"

#include <bit>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::storage::nrbf {
namespace {

using Json = nlohmann::ordered_json;

// Walks expected.json and the decoded documents side by side. The test decodes each listed file,
// expectRoot picks how to reach the root value, and expectValue compares it, calling itself for
// class fields and list items with a longer path each time. An expected value is null or an object
// whose first key names its kind, with details such as "bits" or "items" in the keys beside it.
// That relies on ordered_json: a sorted object would put "items" ahead of "list" and the kind
// would be misread.
DateTimeKind kindNamed(const std::string& name) {
  return dateTimeKindFromName(name).value_or(DateTimeKind::LocalAmbiguousDst);
}

// Compares one expected value (expected.json's notation) with a decoded value.
void expectValue(const Json& expected, const Value& actual, const std::string& path) {
  // Traces of nested calls add up, so a failure prints the path from the root down. A failed
  // ASSERT leaves only the current call; the caller goes on with the next field or item.
  SCOPED_TRACE(path);
  if (expected.is_null()) {
    EXPECT_TRUE(actual.isNull()) << actual.describe();
    return;
  }
  const std::string kind = expected.begin().key();
  const Json& e = expected.begin().value();
  if (kind == "int32") {
    ASSERT_NE(actual.get<std::int32_t>(), nullptr) << actual.describe();
    EXPECT_EQ(*actual.get<std::int32_t>(), e.get<std::int32_t>());
  } else if (kind == "bool") {
    ASSERT_NE(actual.get<bool>(), nullptr) << actual.describe();
    EXPECT_EQ(*actual.get<bool>(), e.get<bool>());
  } else if (kind == "single") {
    ASSERT_NE(actual.get<float>(), nullptr) << actual.describe();
    // Comparing bit patterns leaves no room for rounding of the decimal text and also tells -0
    // from 0. The listing gives them in hex, as 0.15 would be 3E19999A.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*actual.get<float>()),
              std::stoul(expected["bits"].get<std::string>(), nullptr, 16));
  } else if (kind == "string") {
    ASSERT_NE(actual.asString(), nullptr) << actual.describe();
    EXPECT_EQ(actual.asString()->text(), e.get<std::string>());
  } else if (kind == "datetime") {
    ASSERT_NE(actual.get<DateTime>(), nullptr) << actual.describe();
    EXPECT_EQ(actual.get<DateTime>()->ticks, e["ticks"].get<std::int64_t>());
    EXPECT_EQ(actual.get<DateTime>()->kind, kindNamed(e["kind"].get<std::string>()));
    EXPECT_EQ(actual.get<DateTime>()->toString(), e["text"].get<std::string>());
  } else if (kind == "timespan") {
    ASSERT_NE(actual.get<TimeSpan>(), nullptr) << actual.describe();
    EXPECT_EQ(actual.get<TimeSpan>()->ticks, e["ticks"].get<std::int64_t>());
    EXPECT_EQ(actual.get<TimeSpan>()->toString(), e["text"].get<std::string>());
  } else if (kind == "enum") {
    const ClassObject* record = actual.asClass();
    ASSERT_NE(record, nullptr) << actual.describe();
    EXPECT_EQ(record->className(), e.get<std::string>());
    EXPECT_TRUE(record->isValueType());
    // An enum decodes as a value-type record whose number is in the member "value__".
    auto value = record->get<std::int32_t>("value__");
    ASSERT_TRUE(value.ok()) << value.error();
    EXPECT_EQ(*value, expected["value"].get<std::int32_t>());
  } else if (kind == "class") {
    const ClassObject* record = actual.asClass();
    ASSERT_NE(record, nullptr) << actual.describe();
    EXPECT_EQ(record->className(), e.get<std::string>());
    const Json& fields = expected["fields"];
    // Must stop on a mismatch, because the loop uses the position of each expected field as an
    // index into the record. The order of the fields therefore counts as well as their names.
    ASSERT_EQ(record->memberCount(), fields.size());
    std::size_t i = 0;
    for (const auto& [name, value] : fields.items()) {
      EXPECT_EQ(record->member(i).name, name);
      expectValue(value, record->value(i), path + "." + name);
      ++i;
    }
  } else if (kind == "list") {
    const ClassObject* list = actual.asClass();
    ASSERT_NE(list, nullptr) << actual.describe();
    auto items = listItems(*list);
    ASSERT_TRUE(items.ok()) << items.error();
    const Json& expectedItems = expected["items"];
    // Equal sizes keep the index below valid for both sequences.
    ASSERT_EQ(items->size(), expectedItems.size());
    for (std::size_t j = 0; j < items->size(); ++j) {
      expectValue(expectedItems[j], (*items)[j], path + "[" + std::to_string(j) + "]");
    }
  } else {
    FAIL() << "unknown kind " << kind;
  }
}

// Single values sit in .NET's boxes at the root; records and lists are the root itself.
void expectRoot(const Json& expected, Document& doc) {
  const std::string kind = expected.begin().key();
  if (kind == "int32") {
    // The unboxed value is turned back into a Value, so it goes through the same comparison as a
    // nested one. A failed read makes value() fail here, before anything is compared.
    expectValue(expected, readSingleValue<std::int32_t>(doc).value(), "root");
  } else if (kind == "bool") {
    expectValue(expected, readSingleValue<bool>(doc).value(), "root");
  } else if (kind == "single") {
    expectValue(expected, readSingleValue<float>(doc).value(), "root");
  } else if (kind == "datetime") {
    expectValue(expected, readSingleValue<DateTime>(doc).value(), "root");
  } else {
    // Strings, time spans and enums would also come this way, compared as a reference to the root
    // object.
    expectValue(expected, Value::reference(doc.root()), "root");
  }
}

TEST(NrbfExpectedValues, EveryGoldenFileHoldsItsListedValues) {
  std::ifstream in(testing::goldenDir() / "expected.json");
  const Json expected = Json::parse(in);
  const Json& files = expected["files"];
  // Catches a golden file added without a listing, or the reverse. Only the counts are compared,
  // not the names.
  ASSERT_EQ(files.size(), testing::kGoldenFiles.size());
  for (const auto& [file, value] : files.items()) {
    SCOPED_TRACE(file);
    auto doc = decode(testing::readGolden(file));
    ASSERT_TRUE(doc.ok()) << doc.error();
    expectRoot(value, *doc);
  }
}

}  // namespace
}  // namespace engine::storage::nrbf
