// A buy button priced per tag: it asks the wallet for the price of the current tab's tag
// (OnPurchaseClick [button, rewardId], linked to a wallet's "Decrement") and looks usable only
// while the tab has a locked item left. The unlocking is the purchaser's, once the wallet has
// accepted the spend (its OnSpend names this button as the payer).
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/economy/RewardID.h"
#include "game/inventory/InventoryData.h"

#include <map>

struct TagPrice {
  std::string tag;
  std::int32_t price = 0;

  static void reflect(engine::TypeRegistry& r);
};

class PurchaseBtn : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  std::string animActiveParam = "isActive";
  engine::Ref<engine::ui::Label> textUI;
  engine::Ref<InventoryData> inventoryData;
  engine::Ref<Tamsel::Events::EventObject> OnPurchaseClick;  // [button, rewardId]
  Tamsel::Events::RegisterEvent DoCheckLockedItem;
  RewardID rewardId;
  std::vector<TagPrice> tagPrices;
  std::map<std::string, TagPrice> GetPriceByTag;
  std::string type, tag;

  float price() const { return _price; }
  // Also writes the price into textUI.
  void setPrice(float value);

  void onCreate() override;
  void onDestroy() override;
  void onStart() override;

  // "CheckLockedItem" [sender, type, tag]: the tab's type and tag, its price, the look.
  void CheckLockedItem(const Objs& args);
  // Asks for the price only while the tab has a locked item left.
  virtual void ButtonClicked();
  virtual void Active();
  virtual void Deactive();
  void ChangePrice(const std::string& tag);
  void CountLockedItem();
  bool hasLockedItem() const;  // of the current type and tag
  void InitGetPriceByTag();
  // Whether an accepted spend (the wallet's OnSpend [wallet, amount, payer]) paid for this
  // button: it names this button as the payer.
  bool paidFor(const Objs& spend) const;

  static void reflect(engine::TypeRegistry& r);

 protected:
  void requestPayment();
  void setActiveLook(bool active);

 private:
  float _price = 0;
};
