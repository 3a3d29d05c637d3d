// The shop page of the menu, driven through the pointer: it opens from the main page, a
// tag-priced purchase spends cash before it unlocks and selects an item, a refused spend
// unlocks nothing, the tabs (and swipes over the grid) change what the grid shows, a cash pack
// is bought with gems again and again, and the arena's looks follow the selection.
#include "engine/core/SceneManager.h"
#include "engine/graphics/Material.h"
#include "engine/routing/PointerRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ValueObjects.h"
#include "game/inventory/CurrencyPack.h"
#include "game/inventory/InventoryData.h"
#include "game/inventory/ItemLook.h"
#include "game/inventory/UIItemSlot.h"
#include "game/inventory/UISlotManager.h"
#include "game/ui/HorizontalScrollSnap.h"
#include "game/ui/UIManager.h"
#include "tests/support/Headless.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class ShopPage : public testing_support::Headless {
 protected:
  ShopPage() {
    pointer = &rt().addSubsystem(std::make_unique<engine::ScriptedPointer>());
    auto loaded = rt().scenes().load("App");  // the wallets, then the menu
    EXPECT_TRUE(loaded) << loaded.error();
    advance(1);
    ui = rt().findFirst<Tamsel::UI::UIManager>();
    inventory = rt().assets().get<InventoryData>("inventory/Inventory");
    cash = rt().assets().get<Tamsel::FloatObject>("economy/Cash");
    advance(1);
    // A first launch opens the day's gift over the menu, in a manager of its own.
    for (auto* manager : rt().findAll<Tamsel::UI::UIManager>()) {
      if (manager->currentMenu && manager->currentMenu->MenuName() == "Gifts") click("CloseGifts");
    }
    click("ShopButton");
  }
  void click(const std::string& control) {
    tap(*pointer, control);
    advance(1);
  }
  std::string text(const std::string& object) {
    auto* o = rt().findObject(object);
    auto* l = o ? o->getComponent<engine::ui::Label>() : nullptr;
    return l ? l->text : "?";
  }
  std::string grid() {
    std::string s;
    for (const auto& cell : rt().findFirst<UISlotManager>()->uiItemSlots)
      if (cell->itemSlot) s += (s.empty() ? "" : ", ") + cell->itemSlot->itemData()->name;
    return s;
  }
  ItemSlotList owned(const std::string& type) const {
    return inventory->GetItemSlots(type, "ALL", 1).value_or(ItemSlotList{});
  }
  engine::ScriptedPointer* pointer = nullptr;
  Tamsel::UI::UIManager* ui = nullptr;
  InventoryData* inventory = nullptr;
  Tamsel::FloatObject* cash = nullptr;
};

TEST_F(ShopPage, BuysARandomItemOfTheTabOnlyWithTheCashForIt) {
  ASSERT_TRUE(ui->currentMenu);
  EXPECT_EQ(ui->currentMenu->MenuName(), "Shop");
  EXPECT_EQ(grid(), "Classic Puck, Ruby Puck, Mint Puck, Sky Puck");
  EXPECT_EQ(text("PreviewName"), "Classic Puck");
  EXPECT_EQ(text("Price"), "100");

  cash->value = 50;
  click("BuyRandom");
  EXPECT_FLOAT_EQ(cash->value, 50) << "a refused spend keeps the cash";
  EXPECT_EQ(text("ShopToast"), "Not have enough ");
  EXPECT_EQ(owned("Puck").size(), 1u) << "and unlocks nothing";

  cash->value = 250;
  click("BuyRandom");
  EXPECT_FLOAT_EQ(cash->value, 150);
  const ItemSlotList pucks = owned("Puck");
  ASSERT_EQ(pucks.size(), 2u);
  EXPECT_TRUE(pucks[1]->isSelected);
  EXPECT_FALSE(pucks[0]->isSelected) << "the classic puck is worn no more";
  EXPECT_EQ(text("PreviewName"), pucks[1]->itemData()->name);
  EXPECT_TRUE(fs::exists(dataDir() / "InventoryData.dat"));

  // The arena dresses the player's pucks in the new one.
  auto& look = add<ItemLook>("looks");
  look.inventoryData = inventory;
  look.type = "Puck";
  look.look = rt().assets().get<engine::Material>("materials/Puck");
  look.Apply();
  EXPECT_EQ(look.look->baseColor.r, pucks[1]->itemData()->look->baseColor.r);
}

TEST_F(ShopPage, TheTabsAndTagsChangeWhatTheGridShows) {
  click("tabBand");
  EXPECT_EQ(grid(), "Classic Band, Lime Band, Violet Band");
  click("tagsBandRight");
  EXPECT_EQ(grid(), "Flame Band");
  EXPECT_EQ(text("Price"), "300");
  click("tagsFeltRight");  // another tab's arrow selects that tab first
  EXPECT_EQ(grid(), "Royal Felt");
}

TEST_F(ShopPage, ASwipeOverTheGridTurnsToTheNextTabAndATabTurnsThePages) {
  auto* ui = rt().subsystem<engine::ui::UiSystem>();
  const auto area = ui->screenRectOf("TabPages");
  ASSERT_TRUE(area);
  // From the gap between the grid's cells, two thirds of a page to the left.
  const engine::Vec2 from{area->x + area->width / 2, area->y + area->height / 2};
  pointer->press(from);
  step();
  for (int i = 1; i <= 10; ++i) {
    pointer->moveTo({from.x - area->width * 0.066f * i, from.y});
    step();
  }
  pointer->release();
  advance(1.5f);
  EXPECT_EQ(grid(), "Classic Band, Lime Band, Violet Band");

  auto* snap = rt().findObject("TabPageSnap");
  auto* pages = snap ? snap->getComponent<Tamsel::UI::HorizontalScrollSnap>() : nullptr;
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->currItemIndex(), 1);
  click("tabFelt");
  advance(1.5f);
  EXPECT_EQ(pages->currItemIndex(), 2) << "the pages follow the tab";
  EXPECT_EQ(grid(), "Classic Felt, Forest Felt, Plum Felt");
}

TEST_F(ShopPage, ACashPackCostsGemsPaysCashAndStaysOnOffer) {
  auto* gems = rt().assets().get<Tamsel::FloatObject>("economy/Gems");
  auto* offer = rt().findObject("gem3")->getComponent<TypeTagUIItemSlot>();
  ASSERT_TRUE(offer->itemSlot);
  ASSERT_EQ(offer->itemSlot->itemData()->type, "currency") << "the row's untyped cell sells packs";
  const auto* pack = dynamic_cast<const CurrencyPack*>(offer->itemSlot->itemData());
  ASSERT_TRUE(pack);
  const float reward = pack->reward.amount;
  gems->value = 40;
  cash->value = 10;
  for (int purchase = 1; purchase <= 3; ++purchase) {
    click("gem3Buy");
    const int paid = std::min(purchase, 2);  // 15 gems each: the third is refused
    EXPECT_FLOAT_EQ(gems->value, 40 - 15 * paid) << purchase;
    EXPECT_FLOAT_EQ(cash->value, 10 + reward * paid) << purchase;
    EXPECT_EQ(offer->itemSlot->state, ItemSlot::State::Locked) << purchase;
  }
  EXPECT_EQ(text("ShopToast"), "Not have enough ");

  // What was saved keeps the pack on offer, and the cash it paid.
  restart();
  ASSERT_TRUE(rt().scenes().load("App"));
  advance(1);
  auto* again = rt().assets().get<InventoryData>("inventory/Inventory");
  const auto locked = again->GetItemSlots("currency", "ALL", 0);
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->size(), 2u);
  EXPECT_FLOAT_EQ(rt().assets().get<Tamsel::FloatObject>("economy/Cash")->value, 10 + reward * 2);
}

TEST_F(ShopPage, ASwipeAcrossATagSelectorTurnsItsTag) {
  click("tabBand");
  swipe(*pointer, "tagsBand", {-80, 0});  // towards the left: the next tag
  advance(1);
  EXPECT_EQ(grid(), "Flame Band");
  swipe(*pointer, "tagsBand", {80, 0});
  advance(1);
  EXPECT_EQ(grid(), "Classic Band, Lime Band, Violet Band");
}

}  // namespace
