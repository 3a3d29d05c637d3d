// How documents hold their memory: shared member layouts of hand-built classes, out-of-line
// Decimals, and big blocks kept between decodes.
#include "engine/storage/Nrbf.h"
#include "engine/storage/nrbf/internal/BlockCache.h"
#include "tests/engine/storage/GoldenFiles.h"

#include <gtest/gtest.h>

namespace engine::storage::nrbf {
namespace {

TEST(NrbfMemory, ObjectsOfOneClassShareALayoutOnlyWhileTheirMembersAgree) {
  const std::string kLib(testing::kGoldenLibrary);
  Document doc;
  ClassObject& a = doc.addClass("Level", kLib).set("id", 1).set("stage", 2);
  ClassObject& b = doc.addClass("Level", kLib).set("id", 3).set("stage", 4);
  EXPECT_EQ(&a.info(), &b.info());

  // Fewer members, another order, another type: each has the members it was given, no more.
  ClassObject& shorter = doc.addClass("Level", kLib).set("id", 5);
  ClassObject& swapped = doc.addClass("Level", kLib).set("stage", 6).set("id", 7);
  ClassObject& wider = doc.addClass("Level", kLib).set("id", std::int64_t{8}).set("stage", 9);
  ASSERT_EQ(shorter.memberCount(), 1u);
  EXPECT_EQ(shorter.info().members.size(), 1u);
  EXPECT_EQ(swapped.member(0).name, "stage");
  EXPECT_EQ(wider.member(0).type, MemberType::ofPrimitive(PrimitiveType::Int64));
  EXPECT_EQ(a.member(0).type, MemberType::ofPrimitive(PrimitiveType::Int32));

  // Changing a member's type in place leaves the objects that shared the layout alone.
  b.set("stage", std::int16_t{4});
  EXPECT_EQ(b.member(1).type, MemberType::ofPrimitive(PrimitiveType::Int16));
  EXPECT_EQ(a.member(1).type, MemberType::ofPrimitive(PrimitiveType::Int32));
  EXPECT_EQ(*a.get<std::int32_t>("stage"), 2);
}

TEST(NrbfMemory, DecimalsCompareByTheirText) {
  const Value half = Decimal{"0.5"};
  EXPECT_EQ(half, Value(Decimal{"0.5"}));
  EXPECT_NE(half, Value(Decimal{"0.50"}));
  EXPECT_NE(half, Value(0.5));
  ASSERT_NE(half.get<Decimal>(), nullptr);
  EXPECT_EQ(half.get<Decimal>()->text, "0.5");
  EXPECT_EQ(half.primitiveType(), PrimitiveType::Decimal);
  EXPECT_EQ(Value(0.5).get<Decimal>(), nullptr);
}

TEST(NrbfMemory, BigBlocksComeBackForTheirSizeAndTheCacheStaysBounded) {
  auto& cache = internal::BlockCache::instance();
  const std::size_t big = internal::BlockCache::kSmallestKept + 12345;
  void* block = cache.allocate(big);
  cache.deallocate(block, big);
  EXPECT_EQ(cache.allocate(big), block);
  cache.deallocate(block, big);

  const std::size_t keptBefore = cache.keptBytes();
  void* small = cache.allocate(1024);
  cache.deallocate(small, 1024);
  EXPECT_EQ(cache.keptBytes(), keptBefore);

  // More freed than the cache keeps: the oldest go, the newest stays.
  const std::size_t quarter = internal::BlockCache::kMostKept / 4;
  std::vector<void*> blocks;
  for (int i = 0; i < 6; ++i)
    blocks.push_back(cache.allocate(quarter + 64 * i));
  for (int i = 0; i < 6; ++i)
    cache.deallocate(blocks[i], quarter + 64 * i);
  EXPECT_LE(cache.keptBytes(), internal::BlockCache::kMostKept);
  void* newest = cache.allocate(quarter + 64 * 5);
  EXPECT_EQ(newest, blocks[5]);
  cache.deallocate(newest, quarter + 64 * 5);
}

}  // namespace
}  // namespace engine::storage::nrbf
