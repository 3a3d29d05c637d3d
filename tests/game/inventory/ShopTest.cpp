// The shop grids and buying: what a grid shows for each display mode, selecting owned items,
// the buy buttons' looks, and purchases that happen only after the wallet accepted the spend
// their own button asked for.
#include "engine/animation/AnimatorController.h"
#include "game/economy/Currency.h"
#include "game/inventory/CurrencyPack.h"
#include "game/inventory/PurchaseBtn.h"
#include "game/inventory/Purchaser.h"
#include "game/inventory/RandomUISlotManager.h"
#include "game/inventory/SelectiveRareUIItemSlotManager.h"
#include "game/inventory/SpecificPurchaseBtn.h"
#include "game/inventory/UISlotManager.h"
#include "tests/game/inventory/InventoryRig.h"

#include <functional>
#include <set>

namespace {

using inventory_rig::InventoryRig;
using inventory_rig::State;
using Tamsel::Events::EventObject;
using Tamsel::Managers::Currency;

// Records every raise of an event asset.
struct Recorder {
  std::vector<Objs> raised;
  // The event keeps this recorder's address, so a recorder has to stay where it was built and live
  // as long as the event may be raised. A copy would record nothing, since the raises go to the
  // first object.
  explicit Recorder(EventObject& e) {
    e.OnResponse.add(
        {this,
         [](void* self, const Objs& o) { static_cast<Recorder*>(self)->raised.push_back(o); },
         {}});
  }
};

// A paid purchase here is a chain of events: a button raises `pay`, the wallet subtracts and
// raises `spent` or `notEnough`, and the listener to `spent` unlocks the item. The chain runs
// within the click, so the tests check the result without a step in between.
class Shop : public InventoryRig {
 public:
  Shop() {
    content().write("assets/inv/Button.json", R"({"class": "engine.AnimatorController",
      "fields": {"parameters": [{"name": "isActive", "type": "Bool"}], "states": [{"name": "Idle"}]}})");
    inventory->Init();
  }
  // A grid of `cells` cells of class Cell under a manager of class Manager, wired before its
  // creation callbacks run.
  template <class Manager, class Cell = UIItemSlot>
  Manager& grid(int cells, Show show = Show::Locked) {
    auto& o = object("grid");
    o.setActive(false);
    auto& m = o.addComponent<Manager>();
    m.inventoryData = inventory;
    m.show = show;
    for (int i = 0; i < cells; ++i)
      m.uiItemSlots.push_back(&object("cell" + std::to_string(i)).addComponent<Cell>());
    o.setActive(true);
    return m;
  }
  // "-" marks a cell without a slot, or with a slot that has no item, so the place of an empty
  // cell stays visible.
  static std::string shown(const UISlotManager& m) {
    std::string s;
    for (const auto& cell : m.uiItemSlots)
      s += (s.empty() ? "" : ", ") +
           (cell->itemSlot && cell->itemSlot->itemData() ? cell->itemSlot->itemData()->name : "-");
    return s;
  }
  engine::Animator& animator(const std::string& name) {
    auto& o = object(name);
    o.setActive(false);
    auto& a = o.addComponent<engine::Animator>();
    a.controller = rt().assets().get<engine::AnimatorController>("inv/Button");
    o.setActive(true);
    return a;
  }
  Currency& wallet(float balance) {
    auto& o = object("wallet");
    o.setActive(false);
    auto& w = o.addComponent<Currency>();
    w.saveFile = "cash";
    // The data folder holds no saved balance yet, so the default becomes the starting one.
    w.defaultCurrency = balance;
    w.totalAmount = &rt().assets().create<Tamsel::FloatObject>("balance");
    w.OnSpend = &event("spent");
    w.OnNotEnough = &event("notEnough");
    // Only spending is linked here. A test that needs income has to link DoIncrement and register
    // it itself, because the activation is over when wallet() returns.
    link(w.DoDecrement, *pay);
    o.setActive(true);
    return w;
  }
  // All payers share this event; a payment is told apart by its sender, in position 0 of the list.
  EventObject* pay = &event("pay");
};

TEST_F(Shop, AGridShowsTheSlotsOfItsModeInOrderAndEmptiesTheRest) {
  slots({{0, State::Locked},
         {1, State::Unlocked},
         {2, State::Unlocked},
         {3, State::Locked},
         {4, State::Unlocked}});
  const struct {
    Show show;
    bool sorted;
    int cells;
    std::string type;
    // Sorted Mix puts the unlocked slots first and the locked ones after them, each group in
    // inventory order. Four cells leave the fifth slot out: Gold Shirt when sorted, Coin Pack when
    // not.
    const char* expected;
  } cases[] = {
      {Show::Mix, true, 4, "ALL", "Gold Hat, Silver Shirt, Coin Pack, Silver Hat"},
      {Show::Mix, false, 4, "ALL", "Silver Hat, Gold Hat, Silver Shirt, Gold Shirt"},
      {Show::Locked, false, 3, "ALL", "Silver Hat, Gold Shirt, -"},
      {Show::Unlocked, false, 2, "Hat", "Gold Hat, -"},
      {Show::Locked, false, 2, "Shoe", "-, -"},
  };
  for (const auto& k : cases) {
    auto& m = grid<UISlotManager>(k.cells, k.show);
    m.isSortLockedItemSlot = k.sorted;
    m.uiItemSlots[0]->Show(0, slot(4));  // something to clear
    m.ShowItems(Objs{engine::Value(&m), k.type, std::string("ALL")});
    EXPECT_EQ(shown(m), k.expected) << k.type << " show " << static_cast<int>(k.show);
    // The last index counts cells, not items: three cells holding two items still end at 2.
    EXPECT_EQ(m.lastIndexShown, k.cells - 1);
  }
}

TEST_F(Shop, ACellRefilledWithinAFrameLooksLikeItsLastItem) {
  // Each trigger leads from any state to its own, so one still pending from the first Show could
  // take the look away from Locked in a later frame.
  content().write("assets/inv/Cell.json", R"({"class": "engine.AnimatorController", "fields": {
    "parameters": [{"name": "locked", "type": "Trigger"}, {"name": "unlocked", "type": "Trigger"},
                   {"name": "selected", "type": "Trigger"}],
    "states": [{"name": "Locked"}, {"name": "Unlocked"}, {"name": "Selected"}],
    "transitions": [
      {"from": "*", "to": "Locked", "conditions": [{"parameter": "locked", "mode": "If"}]},
      {"from": "*", "to": "Unlocked", "conditions": [{"parameter": "unlocked", "mode": "If"}]},
      {"from": "*", "to": "Selected", "conditions": [{"parameter": "selected", "mode": "If"}]}]}})");
  auto& cell = add<UIItemSlot>("cell");
  auto& look = cell.sceneObject().addComponent<engine::Animator>();
  look.controller = rt().assets().get<engine::AnimatorController>("inv/Cell");
  cell.itemAnim = &look;
  step();
  // The tab's selected Gold Hat first, then the tag's locked Silver Hat, as a tag change does.
  cell.Show(0, slot(1));
  cell.Show(0, slot(0));
  // Several frames, so that a leftover trigger would have time to act.
  step(5);
  EXPECT_EQ(look.currentState(), "Locked");
}

TEST_F(Shop, ClickingAnOwnedItemSelectsItAndTheGridClearsTheOldSelection) {
  slots({{0, State::Unlocked}, {1, State::Unlocked}, {2, State::Locked}});
  // `slots` makes every slot unselected, so the selection is set by hand and the views are built
  // again.
  slot(1)->isSelected = true;
  inventory->Init();
  auto& m = grid<UISlotManager>(3, Show::Mix);
  auto& selected = event("selected");
  auto& previewed = event("previewed");
  m.OnPreviewUpdate = &previewed;
  link(m.DoUpdateActiveItem, selected);
  // The link was added after the grid had been activated, so the record is registered by hand to
  // hear `selected`.
  m.DoUpdateActiveItem.Register(&m, "UpdateActiveItem");
  Recorder previews(previewed);
  step();  // the grid learns the selected Gold Hat
  m.ShowItems(Objs{engine::Value(&m), std::string("Hat"), std::string("")});
  ASSERT_EQ(previews.raised.size(), 1u) << "the tab's selected item is previewed";
  EXPECT_EQ(previews.raised[0].shared<ItemSlot>(1), slot(1));

  // The cells raise the event the grid listens to; that is how the grid learns of a new choice and
  // clears the old one of the same type.
  for (const auto& cell : m.uiItemSlots)
    cell->OnSlotItemUpdated = &selected;
  m.uiItemSlots[1]->ItemClicked();  // the selected Gold Hat: ignored
  // Showing every type brings Silver Shirt into cell 2. It raises no preview, so the count stays
  // at 1.
  m.ShowItems(Objs{engine::Value(&m), std::string("ALL"), std::string("")});
  m.uiItemSlots[2]->ItemClicked();  // the locked Silver Shirt: ignored
  EXPECT_EQ(previews.raised.size(), 1u);
  m.uiItemSlots[0]->ItemClicked();  // the owned Silver Hat
  EXPECT_TRUE(slot(0)->isSelected);
  EXPECT_FALSE(slot(1)->isSelected) << "one selected item per type";
  ASSERT_EQ(previews.raised.size(), 2u);
  EXPECT_EQ(previews.raised[1].shared<ItemSlot>(1), slot(0));
  EXPECT_FALSE(slot(2)->isSelected);
}

TEST_F(Shop, ATagButtonIsPricedByTagAndUsableOnlyWhileALockedItemRemains) {
  auto& b = add<PurchaseBtn>("buy");
  b.inventoryData = inventory;
  b.anim = &animator("buyLook");
  b.tagPrices = {{"Silver", 100}, {"Gold", 250}};
  b.textUI = &add<engine::ui::Label>("price");
  auto& check = event("check");
  link(b.DoCheckLockedItem, check);
  b.DoCheckLockedItem.Register(&b, "CheckLockedItem");
  step();
  const struct {
    const char *type, *tag;
    bool active;
    // The cases share one label and run in order: Bronze has no price, so the 250 written for Gold
    // stays.
    const char* price;
  } cases[] = {
      {"Hat", "Silver", true, "100"},
      {"Hat", "Gold", false, "250"},      // the Gold Hat is owned: priced, but nothing to buy
      {"Shirt", "Bronze", false, "250"},  // no price for the tag: unchanged
      {"ALL", "Silver", true, "100"},
  };
  for (const auto& k : cases) {
    check.Invoke(Objs{engine::Value(&b), std::string(k.type), std::string(k.tag)});
    EXPECT_EQ(b.anim->GetBool("isActive"), k.active) << k.type << "/" << k.tag;
    EXPECT_EQ(b.textUI->text, k.price) << k.type << "/" << k.tag;
  }
}

// The balance goes from 150 to 140 with the other payer's 10, and to 40 with the Silver Hat's 100;
// the last click asks for 100 of 40 and is refused.
TEST_F(Shop, APurchaseTakesEffectOnlyAfterTheWalletAcceptedItsOwnButtonsSpend) {
  Currency& w = wallet(150);
  auto& b = add<PurchaseBtn>("buy");
  b.inventoryData = inventory;
  b.OnPurchaseClick = pay;
  b.tagPrices = {{"Silver", 100}};
  auto& p = add<Purchaser>("purchaser");
  p.inventoryData = inventory;
  // The purchaser hears every spend the wallet accepts and acts only on those sent by this button.
  p.purchaseBtn = &b;
  link(p.DoPurchase, *w.OnSpend);
  p.DoPurchase.Register(&p, "Purchase");
  auto& purchased = event("purchased");
  p.OnPurchased = &purchased;
  Recorder bought(purchased), refused(*w.OnNotEnough);
  step();
  // Both need the type and tag: the button for its price and whether anything is left to buy, the
  // purchaser for the list to draw from.
  b.CheckLockedItem(Objs{engine::Value(&b), std::string("Hat"), std::string("Silver")});
  p.UpdateTypeTag(Objs{engine::Value(&b), std::string("Hat"), std::string("Silver")});

  // Another payer's spend (an upgrade) buys nothing here.
  auto& other = add<PurchaseBtn>("other");
  // The payer goes in position 0 and the amount in position 1 as a shared RewardID, the form the
  // wallet reads.
  pay->Invoke(Objs{engine::Value(&other),
                   engine::SharedRef::of(std::make_shared<RewardID>(RewardID{"", 10.f}))});
  EXPECT_EQ(slot(0)->state, State::Locked);
  EXPECT_FLOAT_EQ(w.amount(), 140);

  // Silver Hat is the only locked item of this type and tag, so the random draw has one possible
  // outcome.
  b.ButtonClicked();
  EXPECT_FLOAT_EQ(w.amount(), 40);
  EXPECT_EQ(slot(0)->state, State::Unlocked);
  EXPECT_TRUE(slot(0)->isSelected);
  ASSERT_EQ(bought.raised.size(), 1u);
  EXPECT_EQ(bought.raised[0].shared<ItemSlot>(1), slot(0));
  EXPECT_EQ(names(inventory->GetItemSlots("Hat", "ALL", 1)), "Gold Hat, Silver Hat");

  b.ButtonClicked();  // the tab has nothing left: no money asked for nothing
  EXPECT_FLOAT_EQ(w.amount(), 40);
  // No refusal either, which shows that the wallet was not asked at all.
  EXPECT_TRUE(refused.raised.empty());
  EXPECT_EQ(bought.raised.size(), 1u);

  slot(2)->state = State::Locked;
  b.CheckLockedItem(Objs{engine::Value(&b), std::string("Shirt"), std::string("Silver")});
  p.UpdateTypeTag(Objs{engine::Value(&b), std::string("Shirt"), std::string("Silver")});
  b.ButtonClicked();  // 100 of 40: refused
  EXPECT_FLOAT_EQ(w.amount(), 40);
  EXPECT_EQ(refused.raised.size(), 1u);
  EXPECT_EQ(slot(2)->state, State::Locked) << "nothing unlocked without payment";
  EXPECT_EQ(bought.raised.size(), 1u);
}

TEST_F(Shop, APurchaserDrawsFromItsTagOrFromEveryTagAndDoesNothingWhenNoneIsLeft) {
  auto& p = add<Purchaser>("purchaser");
  p.inventoryData = inventory;
  auto& purchased = event("purchased");
  p.OnPurchased = &purchased;
  Recorder bought(purchased);
  slots({{0, State::Locked}, {1, State::Locked}, {2, State::Locked}});
  p.Purchase("Hat", "Gold");
  EXPECT_EQ(slot(1)->state, State::Unlocked) << "the one Gold Hat";
  EXPECT_EQ(slot(0)->state, State::Locked);
  // Having no locked item left is a normal case: the call returns without unlocking or raising.
  p.Purchase("Hat", "Gold");
  EXPECT_EQ(bought.raised.size(), 1u) << "nothing left of the tag: nothing raised";

  p.isAllTagReward = true;
  // The tag is now disregarded while the type still holds, so Silver Hat is drawn and Silver Shirt
  // stays locked.
  p.Purchase("Hat", "Gold");
  EXPECT_EQ(slot(0)->state, State::Unlocked) << "every tag of the type";
  EXPECT_EQ(slot(2)->state, State::Locked);
}

TEST_F(Shop, RandomPicksReachEveryEntryOfTheList) {
  slots({{0, State::Locked}, {1, State::Locked}});
  std::set<std::string> drawn;
  // If two entries are drawn evenly, 200 draws miss one of them with a chance of 2 in 2^200, so a
  // failure practically means that an entry cannot be reached.
  for (int i = 0; i < 200; ++i) {
    const ItemSlotRef s = Purchaser::GetItemSlotRandomly(*inventory->GetItemSlots("Hat", "ALL", 0));
    drawn.insert(s->itemData()->name);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"Silver Hat", "Gold Hat"}));
}

TEST_F(Shop, ACellButtonBuysOncePerPaidClickAndCurrencyPacksAgainAndAgain) {
  Currency& w = wallet(1000);
  // Index 0 is the Coin Pack and index 1 the Silver Hat: slot() goes by place in the list, not by
  // item position.
  slots({{4, State::Locked}, {0, State::Locked}});
  auto& buttons = add<SpecificPurchaseBtn>("packButton");
  auto make = [&](SpecificPurchaseBtn& b, std::size_t slotIndex, const std::string& cellName) {
    auto& cell = add<TypeTagUIItemSlot>(cellName);
    cell.Show(0, slot(slotIndex));
    b.typeTagUIItemSlot = &cell;
    b.inventoryData = inventory;
    b.OnPurchaseClick = pay;
    // Each paid click costs 100: two packs leave 800, the hat 700 and a third pack 600.
    b.rewardId.amount = 100;
    b.OnItemSlotUpdated = &event(cellName + "Updated");
    b.OnDeactivate = &event(cellName + "Deactivated");
    // All buttons made here listen to the same wallet, so each hears the others' payments and has
    // to tell them from its own.
    link(b.DoPurchase, *w.OnSpend);
    b.DoPurchase.Register(&b, "Purchase");
  };
  SpecificPurchaseBtn& pack = buttons;
  make(pack, 0, "packCell");
  auto& hat = add<SpecificPurchaseBtn>("hatButton");
  make(hat, 1, "hatCell");
  Recorder packBought(*pack.OnItemSlotUpdated), hatBought(*hat.OnItemSlotUpdated),
      hatGone(*hat.OnDeactivate);
  step();

  pack.ButtonClicked();
  pack.ButtonClicked();
  EXPECT_EQ(packBought.raised.size(), 2u);
  EXPECT_EQ(slot(0)->state, State::Locked) << "a pack stays on offer";
  EXPECT_EQ(names(inventory->GetItemSlots("currency", "ALL", 0)), "Coin Pack");
  EXPECT_TRUE(pack.enabled());
  EXPECT_FLOAT_EQ(w.amount(), 800);

  // A clicked button buys only at its own payment, once.
  hat.ButtonClicked();
  EXPECT_EQ(hatBought.raised.size(), 1u);
  EXPECT_EQ(slot(1)->state, State::Unlocked);
  // Buying a single item switches its button off and raises OnDeactivate once, while the pack's
  // button above stayed enabled.
  EXPECT_FALSE(hat.enabled());
  EXPECT_EQ(hatGone.raised.size(), 1u);
  // The mark of a pending purchase is cleared, so the pack's payment that follows is not taken for
  // this button's.
  EXPECT_FALSE(hat.purchaseClicked);
  pack.ButtonClicked();
  EXPECT_EQ(hatBought.raised.size(), 1u) << "another button's payment buys nothing here";
  hat.ButtonClicked();
  EXPECT_FLOAT_EQ(w.amount(), 600) << "a bought cell asks for no more money";
}

TEST_F(Shop, ARareGridTurnsEmptyCellsIntoGemOffersAndKeepsThem) {
  content().write(
      "assets/inv/GemPack.json",
      R"({"class": "ItemData", "fields": {"name": "Gem Pack", "type": "Gems", "tag": "Small"}})");
  auto* db = rt().assets().get<ItemDatabase>("inv/Database");
  db->itemDatas.push_back(rt().assets().get<ItemData>("inv/GemPack"));
  // Appended after the five items, the pack has position 5, the id of the first slot below. Init
  // takes in the longer list before the slots are linked to it.
  db->Init();
  slots({{5, State::Locked}, {1, State::Locked}, {3, State::Locked}});
  auto& m = grid<SelectiveRareUIItemSlotManager, TypeTagUIItemSlot>(3);
  m.rareItems = 0;
  m.currencyTags = {"Small"};
  // The cast is valid only because this grid was built with TypeTagUIItemSlot cells; the list
  // itself holds the base class.
  auto cell = [&](int i) { return static_cast<TypeTagUIItemSlot*>(m.uiItemSlots[i].get()); };
  // Cell 0 is given no type or tag, which makes it the one that turns into an offer from
  // `currencyTags`.
  cell(1)->type = "Hat";
  cell(1)->tag = "Gold";
  cell(2)->type = "Shirt";
  cell(2)->tag = "Silver";  // none locked: emptied
  step();
  EXPECT_EQ(shown(m), "-, -, -") << "nothing before the first showing";
  // The second round shows that a cell once turned into a gem offer keeps its type and tag and is
  // filled from them again.
  for (int showing = 0; showing < 2; ++showing) {
    m.ShowItems(Objs{});
    EXPECT_EQ(cell(0)->type, "Gems");
    EXPECT_EQ(cell(0)->tag, "Small");
    EXPECT_EQ(shown(m), "Gem Pack, Gold Hat, -");
  }

  auto& previewed = event("previewed");
  m.OnPreviewUpdate = &previewed;
  Recorder previews(previewed);
  m.rareItems = 1;
  m.ShowItems(Objs{});
  // The grid chooses the rare cell, so the test finds it by type ALL and tag Gold. Cell 1 has the
  // tag Gold but the type Hat, so it does not count unless it was chosen. Gold Hat and Gold Shirt
  // are both locked, so only the tag of the new item is checked.
  int rare = 0;
  TypeTagUIItemSlot* rareCell = nullptr;
  for (int i = 0; i < 3; ++i) {
    if (cell(i)->type == "ALL" && cell(i)->tag == "Gold") {
      ++rare;
      rareCell = cell(i);
    }
  }
  ASSERT_EQ(rare, 1);
  ASSERT_FALSE(previews.raised.empty()) << "a rare cell previews its new item";
  ASSERT_TRUE(rareCell->itemSlot);
  EXPECT_EQ(previews.raised.back().shared<ItemSlot>(1), rareCell->itemSlot);
  EXPECT_EQ(rareCell->itemSlot->itemData()->tag, "Gold");
}

TEST_F(Shop, ARandomGridOffersAnItemOfEachCellsTagWhenFirstEnabled) {
  slots({{0, State::Locked}, {2, State::Locked}, {1, State::Locked}});
  auto& o = object("grid");
  // Built by hand and not with grid(), because the tags have to be set before the activation that
  // leads to the first filling.
  o.setActive(false);
  auto& m = o.addComponent<RandomUISlotManager>();
  m.inventoryData = inventory;
  for (const char* tag : {"Silver", "Gold", "Bronze"}) {
    auto& cell = object(std::string("cell") + tag).addComponent<TypeTagUIItemSlot>();
    cell.tag = tag;
    m.uiItemSlots.push_back(&cell);
  }
  o.setActive(true);
  step();
  const std::string first = shown(m);
  // Two locked Silver items fit the first cell, so either may be drawn; Gold has one item and
  // Bronze none.
  EXPECT_TRUE(first == "Silver Hat, Gold Hat, -" || first == "Silver Shirt, Gold Hat, -") << first;
}

TEST_F(Shop, ARowOffersAnItemOnceAndEmptiesTheCellsItHasNothingNewFor) {
  slots({{0, State::Locked}, {2, State::Locked}, {1, State::Locked}});
  struct Row {
    const char* manager;
    // Called inside the loop, so each grid is made in its turn. The lambdas name the base
    // reference as their return type, since a deduced one would drop the reference.
    std::function<UISlotManager&()> make;
  };
  const Row rows[] = {
      {"random",
       [&]() -> UISlotManager& { return grid<RandomUISlotManager, TypeTagUIItemSlot>(3); }},
      {"rare", [&]() -> UISlotManager& {
         auto& m = grid<SelectiveRareUIItemSlotManager, TypeTagUIItemSlot>(3);
         m.rareItems = 0;
         return m;
       }}};
  for (const Row& row : rows) {
    UISlotManager& m = row.make();
    for (const auto& cell : m.uiItemSlots) {
      auto* c = static_cast<TypeTagUIItemSlot*>(cell.get());
      c->type = "ALL";
      c->tag = "Silver";  // two Silver items for three cells
    }
    // The draws are random: two cells choosing independently from two items would agree half the
    // time, so twenty fills without a repeat would happen by luck about once in a million runs.
    for (int fill = 0; fill < 20; ++fill) {
      m.ShowItems(Objs{});
      const std::string row3 = shown(m);
      EXPECT_TRUE(row3 == "Silver Hat, Silver Shirt, -" || row3 == "Silver Shirt, Silver Hat, -")
          << row.manager << ": " << row3;
    }
  }
}

TEST_F(Shop, ABoughtCurrencyPackPaysItsRewardAndOtherItemsPayNothing) {
  content().write("assets/inv/CashBag.json", R"({"class": "CurrencyPack", "fields": {
    "name": "Cash Bag", "type": "currency", "tag": "Cash", "reward": {"name": "Cash", "amount": 250},
    "OnPayOut": "asset:inv/OnEarnCash"}})");
  content().write("assets/inv/OnEarnCash.json", R"({"class": "Tamsel.Events.EventObject"})");
  auto* db = rt().assets().get<ItemDatabase>("inv/Database");
  db->itemDatas.push_back(rt().assets().get<ItemData>("inv/CashBag"));
  db->Init();
  // In this order: the Cash Bag with its reward, the Silver Hat, and the Coin Pack, which has the
  // type "currency" but is a plain ItemData. The type alone does not lead to a payout.
  slots({{5, State::Locked}, {0, State::Locked}, {4, State::Locked}});
  auto& payout = add<CurrencyPackPayout>("payout");
  Recorder paid(*rt().assets().get<EventObject>("inv/OnEarnCash"));
  for (std::size_t i = 0; i < 3; ++i)
    payout.PayOut(Objs{engine::Value(&payout), engine::SharedRef::of(slot(i))});
  payout.PayOut(Objs{engine::Value(&payout)});
  ASSERT_EQ(paid.raised.size(), 1u) << "a hat, a pack without a reward and no slot pay nothing";
  const auto reward = paid.raised[0].shared<RewardID>(1);
  ASSERT_TRUE(reward);
  EXPECT_FLOAT_EQ(reward->amount, 250);

  // Made after the payouts above, so it starts at 10 and only the one below adds its 250.
  Currency& w = wallet(10);
  link(w.DoIncrement, *rt().assets().get<EventObject>("inv/OnEarnCash"));
  w.DoIncrement.Register(&w, "Increment");
  payout.PayOut(Objs{engine::Value(&payout), engine::SharedRef::of(slot(0))});
  EXPECT_FLOAT_EQ(w.amount(), 260) << "the wallet reads the reward";
}

}  // namespace
