// Every truncation of every golden file, and many seeded random corruptions of them, give an
// error or a document that round-trips; none crashes or hangs (the sanitizer build runs these).
#include "tests/engine/storage/GoldenFiles.h"
#include "tests/engine/storage/NrbfOracle.h"

#include <gtest/gtest.h>
#include <random>

namespace engine::storage::nrbf {
namespace {

using testing::checkNrbfRoundTrip;
using testing::kGoldenFiles;
using testing::readGolden;

TEST(NrbfRobustness, EveryTruncationFailsCleanly) {
  for (std::string_view name : kGoldenFiles) {
    const auto bytes = readGolden(name);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      auto doc = decode(std::span(bytes).first(length));
      // MessageEnd is the last byte, so no proper prefix is a whole stream.
      ASSERT_FALSE(doc.ok()) << name << " cut at " << length;
      ASSERT_FALSE(doc.error().empty());
    }
  }
}

std::vector<std::uint8_t> corrupt(std::vector<std::uint8_t> bytes, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 5) {
      case 0:
        bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        break;
      case 1:
        bytes[at] = static_cast<std::uint8_t>(random());
        break;
      case 2:
        bytes.insert(bytes.begin() + at, static_cast<std::uint8_t>(random()));
        break;
      case 3:
        bytes.erase(bytes.begin() + at);
        break;
      case 4: {  // an interesting integer over four bytes: lengths, counts and ids live there
        static constexpr std::uint32_t kValues[] = {0,      1,          0x7F,       0x80,      0xFF,
                                                    0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
        const std::uint32_t v = kValues[random() % std::size(kValues)];
        for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
          bytes[at + i] = v >> (8 * i);
        break;
      }
    }
  }
  return bytes;
}

TEST(NrbfRobustness, RandomCorruptionsFailCleanlyOrRoundTrip) {
  std::mt19937 random(20240305);
  int decoded = 0, total = 0;
  for (std::string_view name : kGoldenFiles) {
    const auto bytes = readGolden(name);
    for (int i = 0; i < 400; ++i) {
      const auto input = corrupt(bytes, random);
      const std::string broken = checkNrbfRoundTrip(input);
      ASSERT_EQ(broken, "") << name << " corruption " << i;
      decoded += decode(input).ok();
      ++total;
    }
  }
  // Some corruptions (a flipped value byte) still decode; the rest are refused.
  EXPECT_GT(decoded, 0);
  EXPECT_LT(decoded, total);
}

}  // namespace
}  // namespace engine::storage::nrbf
