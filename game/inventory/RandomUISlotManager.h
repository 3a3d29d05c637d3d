// A grid whose every cell offers a random item of the cell's own tag, of any type: filled when
// first enabled and again at every "ShowItems".
#pragma once

#include "game/inventory/UISlotManager.h"

class RandomUISlotManager : public UISlotManager {
 public:
  void onStart() override { ShowItem(); }
  void ShowItems(const Objs&) override { ShowItem(); }
  void ShowItem();

  static void reflect(engine::TypeRegistry& r);
};
