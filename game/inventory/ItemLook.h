// Dresses the match in the player's items: when enabled, the selected item of `type` gives its
// look's colours and texture to the material `look` (the pucks', the band's, the felt's). With
// no selected item, or one without a look, the material keeps its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "game/inventory/InventoryData.h"

class ItemLook : public engine::Component {
 public:
  engine::Ref<InventoryData> inventoryData;
  std::string type;
  engine::Ref<engine::Material> look;

  void onEnable() override { Apply(); }
  void Apply();

  static void reflect(engine::TypeRegistry& r);
};
