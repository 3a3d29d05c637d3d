// The inventory's views: which slots each type, tag and state view lists, in what order, and how
// a slot is re-filed when it is unlocked.
#include "tests/game/inventory/InventoryRig.h"

namespace {

using inventory_rig::InventoryRig;
using inventory_rig::State;

class InventoryViews : public InventoryRig {};

TEST_F(InventoryViews, ListTheSlotsOfATypeTagAndStateInInventoryOrder) {
  inventory->Init();
  const struct {
    std::string type, tag;
    std::int32_t state;  // -1: the query without a state
    // "none" stands for no view at all, as opposed to an empty list, which would print as nothing.
    // A combination that no slot was filed under has no view.
    const char* expected;
  } cases[] = {
      {"Hat", "ALL", 0, "Silver Hat"},
      {"ALL", "Silver", 0, "Silver Hat, Silver Shirt"},
      {"Hat", "", -1, "Silver Hat, Gold Hat"},
      {"ALL", "ALL", 1, "Gold Hat"},
      {"Hat", "Gold", 0, "none"},  // no locked Gold Hat
      {"Shoe", "ALL", -1, "none"},
      {"Hat", "Bronze", -1, "none"},
  };
  for (const auto& k : cases) {
    const auto list = k.state < 0 ? inventory->GetItemSlots(k.type, k.tag)
                                  : inventory->GetItemSlots(k.type, k.tag, k.state);
    EXPECT_EQ(names(list), k.expected) << k.type << "/" << k.tag << "/" << k.state;
  }
}

TEST_F(InventoryViews, AQueryGivesACopyOfTheView) {
  inventory->Init();
  auto list = inventory->GetItemSlots("Hat", "ALL");
  ASSERT_TRUE(list);
  // Changes both ends of the list: if the query handed out the stored view, the next one would
  // lack Silver Hat and show Silver Shirt.
  list->push_back(slot(2));
  list->erase(list->begin());
  EXPECT_EQ(names(inventory->GetItemSlots("Hat", "ALL")), "Silver Hat, Gold Hat");
}

TEST_F(InventoryViews, AnUnlockedSlotLeavesEveryLockedViewAndEndsTheUnlockedOnes) {
  slots({{1, State::Unlocked}, {0, State::Locked}, {2, State::Locked}, {3, State::Unlocked}});
  ItemSlotRef silverHat = slot(1);
  // The state is changed first; UpdateDictonary is then given the old state, 0, which names the
  // views the slot has to leave.
  silverHat->state = State::Unlocked;
  inventory->UpdateDictonary(0, silverHat);
  for (const auto& [type, tag] :
       {std::pair{"Hat", "Silver"}, {"Hat", "ALL"}, {"ALL", "Silver"}, {"ALL", "ALL"}}) {
    const std::string where = std::string(type) + "/" + tag;
    const auto locked = inventory->GetItemSlots(type, tag, 0);
    // Silver Hat was the only locked hat with the tag Silver, so that view may be gone or merely
    // empty; both are accepted.
    EXPECT_TRUE(!locked || std::ranges::find(*locked, silverHat) == locked->end()) << where;
    const auto unlocked = inventory->GetItemSlots(type, tag, 1);
    ASSERT_TRUE(unlocked) << where;
    EXPECT_EQ(unlocked->back(), silverHat) << where;
  }
  // The slot is appended when it is unlocked. In inventory order it would stand second, between
  // Gold Hat and Gold Shirt.
  EXPECT_EQ(names(inventory->GetItemSlots("ALL", "ALL", 1)), "Gold Hat, Gold Shirt, Silver Hat");
  EXPECT_EQ(names(inventory->GetItemSlots("ALL", "ALL")),
            "Gold Hat, Silver Hat, Silver Shirt, Gold Shirt")
      << "the all-states view keeps its order";
}

TEST_F(InventoryViews, BuildingAgainStartsFromEmptyAndLeavesOutSlotsWithoutAnItem) {
  // `slots` already builds the views, so the Init below is the second build; without a reset it
  // would list Silver Hat twice.
  slots({{0, State::Locked}, {7, State::Locked}});
  inventory->Init();
  EXPECT_EQ(names(inventory->GetItemSlots("ALL", "ALL")), "Silver Hat")
      << "built twice, listed once; position 7 is no item";
  // The slot for position 7 stays in the inventory, without a linked item.
  EXPECT_EQ(slot(1)->itemData(), nullptr);
}

}  // namespace
