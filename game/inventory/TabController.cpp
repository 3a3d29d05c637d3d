/*
 * Keeps one tab of a row active and announces which items to hide and show. Event requests are
 * resolved to a tab of this row, then go through the same SelectTab as the default tab.
 * TabTagController replaces the show step to add a tag, and repeats it for the active tab when the
 * tag changes.
 */
#include "game/inventory/TabController.h"

#include "engine/core/TypeBuilder.h"
#include "game/inventory/TagController.h"

void TabController::onCreate() {
  tabMap.clear();
  // Tabs are keyed by name, so of two tabs with the same name the later one takes the entry.
  for (const auto& tab : tabs)
    if (tab) tabMap[tab->tabName] = tab;
  DoSelectTab.Register(this, "SelectTab");
}

void TabController::onDestroy() {
  DoSelectTab.Unregister();
}

void TabController::onStart() {
  // The default tab goes straight to the pointer overload, so it is not checked against tabMap.
  if (defaultTab) SelectTab(defaultTab.get());
}

Tab* TabController::GetTab(const std::string& name) const {
  auto it = tabMap.find(name);
  return it == tabMap.end() ? nullptr : it->second.get();
}

void TabController::SelectTab(const Objs& args) {
  // The first argument is either the tab itself or some other sender; only in the second case is
  // the name at index 1 used.
  Tab* tab = args.object<Tab>(0);
  if (!tab) {
    if (auto name = args.get<std::string>(1)) tab = GetTab(*name);
  }
  // Accepts a tab only if it is the one stored under its name, which keeps out tabs of another row
  // that raise the same event.
  if (tab && GetTab(tab->tabName) == tab) SelectTab(tab);
}

void TabController::SelectTab(Tab* tab) {
  if (!tab) return;
  // Selecting the active tab again runs the full hide and show, which refreshes its items.
  if (Tab* active = activeTab.get()) {
    active->Deactive();
    HideItems(*active);
  }
  // Set before the show event, so an UpdateTag raised by one of its listeners already applies to
  // the new tab.
  activeTab = tab;
  tab->Active();
  ShowItems(*tab);
}

void TabController::ShowItems(Tab& tab) {
  if (OnShowItems) OnShowItems->Invoke(Objs{engine::Value(this), tab.tabName});
}

void TabController::HideItems(Tab& tab) {
  if (OnHideItems) OnHideItems->Invoke(Objs{engine::Value(this), tab.tabName});
}

void TabController::reflect(engine::TypeRegistry& r) {
  using Self = TabController;
  r.type<Self, engine::Component>("TabController")
      .field<&Self::tabs>("tabs")
      .field<&Self::defaultTab>("defaultTab")
      .field<&Self::OnShowItems>("OnShowItems")
      .field<&Self::OnHideItems>("OnHideItems")
      .field<&Self::DoSelectTab>("DoSelectTab")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::SelectTab)>("SelectTab");
}

void TabTagController::onCreate() {
  // The base call builds tabMap and registers "SelectTab"; without it no tab could be found by
  // name.
  TabController::onCreate();
  DoUpdateTag.Register(this, "UpdateTag");
}

void TabTagController::onDestroy() {
  TabController::onDestroy();
  DoUpdateTag.Unregister();
}

void TabTagController::ShowItems(Tab& tab) {
  auto* tagged = dynamic_cast<TabTags*>(&tab);
  // A plain tab, or one without a tag selector, is announced with an empty tag.
  const std::string tag = tagged && tagged->tagController
                              ? tagged->tagController->GetCurrentStringTag()
                              : std::string();
  if (OnShowItems) OnShowItems->Invoke(Objs{engine::Value(this), tab.tabName, tag});
}

void TabTagController::UpdateTag(const Objs& args) {
  // A tag that arrives before any tab is selected is dropped; ShowItems reads the selector's
  // current tag on selection.
  if (!activeTab || !OnShowItems) return;
  OnShowItems->Invoke(
      Objs{engine::Value(this), activeTab->tabName, args.get<std::string>(1).value_or("")});
}

void TabTagController::reflect(engine::TypeRegistry& r) {
  r.type<TabTagController, TabController>("TabTagController")
      .field<&TabTagController::DoUpdateTag>("DoUpdateTag")
      .handler<&TabTagController::UpdateTag>("UpdateTag");
}
