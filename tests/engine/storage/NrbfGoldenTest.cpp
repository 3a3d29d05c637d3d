// Every file .NET wrote decodes, and encodes back to the same bytes.
#include "engine/storage/Nrbf.h"
#include "tests/engine/storage/GoldenFiles.h"

#include <gtest/gtest.h>

namespace engine::storage::nrbf {
namespace {

using testing::kGoldenFiles;
using testing::readGolden;

// Runs two round trips over each golden file: bytes to document and back, and the same with the
// JSON dump in between. Both demand identical bytes, so a detail lost in decoding or in the dump
// shows up as a difference.
class GoldenFile : public ::testing::TestWithParam<std::string_view> {};

TEST_P(GoldenFile, DecodesAndEncodesToTheSameBytes) {
  const auto bytes = readGolden(GetParam());
  ASSERT_FALSE(bytes.empty());
  auto doc = decode(bytes);
  ASSERT_TRUE(doc.ok()) << doc.error();
  auto encoded = encode(*doc);
  ASSERT_TRUE(encoded.ok()) << encoded.error();
  EXPECT_EQ(*encoded, bytes);
}

TEST_P(GoldenFile, JsonDumpPacksToTheSameBytes) {
  const auto bytes = readGolden(GetParam());
  auto doc = decode(bytes);
  ASSERT_TRUE(doc.ok()) << doc.error();
  auto json = toJson(*doc);
  ASSERT_TRUE(json.ok()) << json.error();
  auto packed = fromJson(*json);
  ASSERT_TRUE(packed.ok()) << packed.error() << "\n" << *json;
  auto encoded = encode(*packed);
  ASSERT_TRUE(encoded.ok()) << encoded.error();
  EXPECT_EQ(*encoded, bytes) << *json;
}

INSTANTIATE_TEST_SUITE_P(Nrbf, GoldenFile, ::testing::ValuesIn(kGoldenFiles), [](const auto& info) {
  // Test names may not contain a dot, so "LevelSaveData.dat" becomes "LevelSaveData". Files that
  // differ only after the first dot would clash.
  std::string name(info.param.substr(0, info.param.find('.')));
  return name;
});

}  // namespace
}  // namespace engine::storage::nrbf
