// The inventory manager: configured slots without a save, the save and load of states and
// selections with the item links restored by position, slots a save predates, a file written by
// .NET, and files it cannot use, which are moved aside before anything is saved.
#include "game/inventory/InventoryManager.h"
#include "game/persistence/SaveUtility.h"
#include "tests/game/inventory/InventoryRig.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

using inventory_rig::InventoryRig;
using inventory_rig::State;
namespace fs = std::filesystem;

// The manager loads when its object is activated, so a test has to put the save file in place
// before it calls manager().
class Inventory : public InventoryRig {
 public:
  InventoryManager& manager() {
    auto& o = object("inventory");
    o.setActive(false);
    auto& m = o.addComponent<InventoryManager>();
    m.inventoryData = inventory;
    save = &event("save");
    link(m.DoSave, *save);
    o.setActive(true);
    return m;
  }
  std::string states() const {
    std::string s;
    // One entry per slot in list order: "0U*" is position 0, unlocked and selected, and "1L" is
    // position 1, locked.
    for (const ItemSlotRef& slot : inventory->itemSlots)
      s += std::to_string(slot->id) + (slot->state == State::Unlocked ? "U" : "L") +
           (slot->isSelected ? "*" : "") + " ";
    return s;
  }
  static std::string contents(const fs::path& file) {
    // Binary mode, so that two files can be compared byte for byte on every platform.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  Tamsel::Events::EventObject* save = nullptr;
};

TEST_F(Inventory, StartsFromTheConfiguredSlotsAndKeepsWhatWasSaved) {
  manager();
  EXPECT_EQ(states(), "0L 1U* 2L ");
  EXPECT_EQ(names(inventory->GetItemSlots("ALL", "ALL")), "Silver Hat, Gold Hat, Silver Shirt");

  slot(0)->state = State::Unlocked;
  slot(0)->isSelected = true;
  slot(1)->isSelected = false;
  save->Invoke();
  restart();
  // The pointer fetched in the constructor belongs to the runtime before restart(); it has to be
  // fetched again before manager() hands it to the component.
  inventory = rt().assets().get<InventoryData>("inv/Inventory");
  manager();
  EXPECT_EQ(states(), "0U* 1U 2L ");
  EXPECT_EQ(names(inventory->GetItemSlots("Hat", "ALL", 1)), "Silver Hat, Gold Hat")
      << "links and views from the saved positions";
}

// Saved slots come first, in saved order, and the configured slots they lack follow: a save of
// position 2 alone loads as 2, 0, 1. A saved state wins over the configured one, so in the last
// case Gold Hat stays locked and unselected.
TEST_F(Inventory, ASaveThatPredatesASlotGainsItAndKeepsItsOwnStates) {
  const struct {
    std::vector<ItemSlot> saved;
    const char* loaded;
  } cases[] = {
      // The configured Gold Hat is selected, but the saved Silver Hat is the player's choice.
      {{{0, nullptr, 0, State::Unlocked, true}}, "0U* 1U 2L "},
      // No hat is selected in the save: the configured selection holds.
      {{{2, nullptr, 0, State::Unlocked, true}}, "2U* 0L 1U* "},
      {{{2, nullptr, 0, State::Unlocked, false}, {1, nullptr, 0, State::Locked, false}},
       "2U 1L 0L "},
  };
  for (const auto& k : cases) {
    restart();
    fs::remove_all(dataDir());
    fs::create_directories(dataDir());
    Tamsel::Utility::SaveUtility::SaveAsBinaryFormatter(k.saved, "InventoryData");
    inventory = rt().assets().get<InventoryData>("inv/Inventory");
    manager();
    EXPECT_EQ(states(), k.loaded);
    // The saved slots carry no item pointer; the link is made again from the position in `id`.
    for (const ItemSlotRef& slot : inventory->itemSlots)
      EXPECT_NE(slot->itemData(), nullptr) << k.loaded << ": slot " << slot->id << " is linked";
  }
}

TEST_F(Inventory, LoadsAFileWrittenByDotNet) {
  fs::create_directories(dataDir());
  fs::copy_file(fs::path(GAPSHOT_TESTDATA_DIR) / "nrbf" / "Inventory.dat",
                dataDir() / "InventoryData.dat");
  // Only three slots are configured, so the five entries below can come only from the file.
  manager();
  EXPECT_EQ(states(), "0U* 1L 2U 3L 4U* ");
  EXPECT_EQ(slot(2)->amount, 3);
  EXPECT_EQ(slot(4)->itemData()->name, "Coin Pack");
  EXPECT_EQ(names(inventory->GetItemSlots("Shirt", "ALL", 0)), "Gold Shirt");
}

TEST_F(Inventory, AFileItCannotUseIsMovedAsideAndTheConfiguredSlotsAreSavedBesideIt) {
  using Tamsel::Utility::SaveUtility;
  // The writers are stored and not run here, because each has to write after the data folder was
  // emptied for its own case.
  const struct {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"not a save", [&] { std::ofstream(dataDir() / "InventoryData.dat") << "not a save"; }},
      {"another record", [&] { SaveUtility::SaveAsBinaryFormatter(12.5f, "InventoryData"); }},
      {"an item the database lacks",
       [&] {
         // The record is readable and position 0 is valid, but position 7 is outside the five
         // items. One such slot rejects the whole save: Silver Hat comes back locked, not unlocked
         // as saved.
         SaveUtility::SaveAsBinaryFormatter(
             std::vector<ItemSlot>{{0, nullptr, 0, State::Unlocked, true},
                                   {7, nullptr, 0, State::Unlocked, false}},
             "InventoryData");
       }},
  };
  for (const auto& k : cases) {
    restart();
    // Each case starts from an empty folder, so the one file counted below is its own.
    fs::remove_all(dataDir());
    fs::create_directories(dataDir());
    k.write();
    // Read before the manager starts, because the save further down puts a new file under this
    // name.
    const std::string bytes = contents(dataDir() / "InventoryData.dat");
    inventory = rt().assets().get<InventoryData>("inv/Inventory");
    manager();
    EXPECT_EQ(states(), "0L 1U* 2L ") << k.what;
    save->Invoke();
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dataDir()))
      if (entry.path().filename().string().starts_with("InventoryData.dat.bad-"))
        aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << k.what;
    EXPECT_EQ(contents(aside[0]), bytes) << k.what << ": the player's file is kept whole";
    // The usual name now holds a fresh save of the three configured slots.
    std::vector<ItemSlot> saved;
    ASSERT_TRUE(SaveUtility::LoadFromBinaryFormatter("InventoryData", saved)) << k.what;
    EXPECT_EQ(saved.size(), 3u) << k.what;
  }
}

}  // namespace
