#include "engine/core/NamedEvent.h"
#include "engine/core/Object.h"
#include "engine/core/SlotTable.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class Plain : public engine::Object {};

// Far past the 2,047 uses an 11-bit generation allows one slot.
constexpr int kReuses = 5000;

TEST(SlotTable, RetiresASlotWhoseGenerationSaturates) {
  engine::SlotTable<int> table(3);
  const auto first = table.insert(1);
  int out = 0;
  ASSERT_TRUE(table.erase(first.index, first.generation, out));
  auto id = first;
  for (int i = 0; i < 10; ++i) {
    id = table.insert(i);
    EXPECT_EQ(table.get(first), nullptr);
    EXPECT_LE(id.generation, 3u);
    ASSERT_TRUE(table.erase(id.index, id.generation, out));
    EXPECT_FALSE(table.erase(id.index, id.generation, out)) << "a stale id erases nothing";
    EXPECT_NE(table.generationAt(id.index), id.generation) << "also once the slot is retired";
  }
  EXPECT_EQ(table.retired(), 3u);  // three uses per slot: slots 0, 1 and 2 are spent
  EXPECT_EQ(table.size(), 0u);
}

// The new object sits at the freed one's address and, with the freed slot reused first, in its
// slot: only the generation tells them apart.
TEST(Handles, AStaleRefNeverMatchesAnObjectThatReusesItsSlot) {
  std::optional<Plain> place;
  place.emplace();
  const engine::Ref<Plain> stale(&*place);
  const engine::InstanceId staleId = place->instanceId();
  place.reset();
  for (int i = 0; i < kReuses; ++i) {
    place.emplace();
    ASSERT_NE(place->instanceId(), staleId) << "after " << i << " reuses";
    ASSERT_FALSE(stale) << "after " << i << " reuses";
    ASSERT_EQ(engine::Object::find(staleId), nullptr);
    place.reset();
  }
}

TEST(Handles, ARaiseSkipsABindingWhoseOwnerWasFreedThoughItsSlotIsReused) {
  int calls = 0;
  engine::NamedEvent event;
  std::optional<Plain> place;
  place.emplace();
  event.add(
      {&calls, [](void* target, const engine::Args&) { ++*static_cast<int*>(target); }, &*place});
  event.raise({});
  ASSERT_EQ(calls, 1);
  place.reset();
  for (int i = 0; i < kReuses; ++i) {
    place.emplace();
    event.raise({});
    ASSERT_EQ(calls, 1) << "after " << i << " reuses";
    place.reset();
  }
}

}  // namespace
