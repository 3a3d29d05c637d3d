// The inventory manager: configured slots without a save, the save and load of states and
// selections with the item links restored by position, a file written by .NET, and a damaged file.
#include "game/inventory/InventoryManager.h"
#include "tests/game/inventory/InventoryRig.h"

#include <fstream>

namespace {

using inventory_rig::InventoryRig;
using inventory_rig::State;
namespace fs = std::filesystem;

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
    for (const ItemSlotRef& slot : inventory->itemSlots)
      s += std::to_string(slot->id) + (slot->state == State::Unlocked ? "U" : "L") +
           (slot->isSelected ? "*" : "") + " ";
    return s;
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
  inventory = rt().assets().get<InventoryData>("inv/Inventory");
  manager();
  EXPECT_EQ(states(), "0U* 1U 2L ");
  EXPECT_EQ(names(inventory->GetItemSlots("Hat", "ALL", 1)), "Silver Hat, Gold Hat")
      << "links and views from the saved positions";
}

TEST_F(Inventory, LoadsAFileWrittenByDotNet) {
  fs::create_directories(dataDir());
  fs::copy_file(fs::path(GAPSHOT_TESTDATA_DIR) / "nrbf" / "Inventory.dat",
                dataDir() / "InventoryData.dat");
  manager();
  EXPECT_EQ(states(), "0U* 1L 2U 3L 4U* ");
  EXPECT_EQ(slot(2)->amount, 3);
  EXPECT_EQ(slot(4)->itemData()->name, "Coin Pack");
  EXPECT_EQ(names(inventory->GetItemSlots("Shirt", "ALL", 0)), "Gold Shirt");
}

TEST_F(Inventory, AnUnreadableFileGivesTheConfiguredSlots) {
  fs::create_directories(dataDir());
  std::ofstream(dataDir() / "InventoryData.dat") << "not a save";
  manager();
  EXPECT_EQ(states(), "0L 1U* 2L ");
}

}  // namespace
