// Loads the saved slots into the inventory at creation, with the configured slots the save
// lacks added (the configured ones alone when nothing is saved, or when the file cannot be read or
// names items the database does not have: such a file is moved aside first), links them to their
// items and builds the views. "Load" later does the same again; "Save" writes the slots.
#pragma once

#include "engine/core/Component.h"
#include "game/core/RegisterEvent.h"
#include "game/inventory/InventoryData.h"

class InventoryManager : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent DoLoad, DoSave;
  engine::Ref<InventoryData> inventoryData;
  engine::Ref<ItemDatabase> itemDatabase;   // configured beside the inventory; the inventory's own
                                            // buildDBLocation is what is loaded
  std::vector<ItemSlot> initInventoryData;  // the configured slots, remembered at creation

  void onCreate() override;
  void onDestroy() override;

  void Load(const Objs&) { Load(); }
  void Save(const Objs&) { Save(); }
  void Load();
  void Save();

  static void reflect(engine::TypeRegistry& r);
};
