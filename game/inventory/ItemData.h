// The items the game knows: a kind (`type`, such as "Puck") and a tier or category (`tag`, such
// as "Silver"). `look` is the material whose colours a worn item gives the thing it dresses.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/graphics/Material.h"

#include <string>

class ItemData : public engine::DataAsset {
 public:
  std::int32_t id = 0;
  std::string name, type, tag;
  engine::Ref<engine::Material> look;

  static void reflect(engine::TypeRegistry& r);
};

// A priced item of the database; the price is carried as data.
class PurchaseItem : public ItemData {
 public:
  std::string currencyType;
  std::int32_t price = 0;

  static void reflect(engine::TypeRegistry& r);
};
