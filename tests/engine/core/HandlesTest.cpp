#include "engine/core/NamedEvent.h"
#include "engine/core/Object.h"
#include "engine/core/SlotTable.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

class Plain : public engine::Object {
 public:
  void markDestroyed() { destroyed_ = true; }
};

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

// The first binding's handler removes itself, joins a newcomer and marks the owner of every
// later binding destroyed; with one binding or several, the raise runs the list it began with,
// less the destroyed owners, and the newcomer runs from the next raise.
struct Reentrant {
  engine::NamedEvent* event = nullptr;
  std::vector<Plain>* owners = nullptr;
  std::vector<std::string> calls;
  engine::Binding first, newcomer;
};

void firstHandler(void* target, const engine::Args&) {
  auto& r = *static_cast<Reentrant*>(target);
  r.calls.push_back("first");
  r.event->remove(r.first);
  r.event->add(r.newcomer);
  for (Plain& owner : *r.owners)
    owner.markDestroyed();
}

TEST(Handles, ARaiseRunsTheListItBeganWithLessDestroyedOwners) {
  for (const int later : {0, 2}) {
    SCOPED_TRACE(later);
    Reentrant r;
    engine::NamedEvent event;
    std::vector<Plain> owners(later);
    r.event = &event;
    r.owners = &owners;
    r.first = {&r, &firstHandler, {}};
    r.newcomer = {&r,
                  [](void* t, const engine::Args&) {
                    static_cast<Reentrant*>(t)->calls.push_back("newcomer");
                  },
                  {}};
    event.add(r.first);
    for (Plain& owner : owners) {
      event.add({&r,
                 [](void* t, const engine::Args&) {
                   static_cast<Reentrant*>(t)->calls.push_back("later");
                 },
                 &owner});
    }
    event.raise({});
    EXPECT_EQ(r.calls, std::vector<std::string>{"first"});
    r.calls.clear();
    event.raise({});
    EXPECT_EQ(r.calls, std::vector<std::string>{"newcomer"});
  }
}

}  // namespace
