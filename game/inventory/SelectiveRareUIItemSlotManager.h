// A random grid whose cells have a type and tag each: a cell without a type becomes a gem offer
// (type `currencyType`, a random one of `currencyTags`), and every "ShowItems" first turns
// `rareItems` random cells into rare offers (any type, tag `rareTag`). Both changes stay on the
// cells. Nothing is shown before the first "ShowItems".
#pragma once

#include "game/inventory/UISlotManager.h"

class SelectiveRareUIItemSlotManager : public UISlotManager {
 public:
  std::int32_t rareItems = 2;
  std::string rareTag = "Gold";
  std::string currencyType = "Gems";
  std::vector<std::string> currencyTags;
  std::int32_t minZero = 0;

  void onStart() override {}
  void ShowItems(const Objs& args) override;

  static void reflect(engine::TypeRegistry& r);
};
