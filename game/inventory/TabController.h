// Selects one tab of a row ("SelectTab" with the tab, or [sender, tab name]) and announces what
// to show: OnShowItems [controller, type] (a tab-tag controller adds the tab's current tag) and
// OnHideItems [controller, type] for the tab left.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventObject.h"
#include "game/core/RegisterEvent.h"
#include "game/inventory/Tab.h"

#include <map>

class TabController : public engine::Component {
 public:
  std::vector<engine::Ref<Tab>> tabs;
  engine::Ref<Tab> defaultTab;
  engine::Ref<Tamsel::Events::EventObject> OnShowItems, OnHideItems;
  Tamsel::Events::RegisterEvent DoSelectTab;
  engine::Ref<Tab> activeTab;
  std::map<std::string, engine::Ref<Tab>> tabMap;

  void onCreate() override;
  void onDestroy() override;
  void onStart() override;

  void SelectTab(const Objs& args);
  // Deactivates the active tab (also when it is `tab`), then activates `tab`.
  virtual void SelectTab(Tab* tab);
  Tab* GetTab(const std::string& name) const;

  static void reflect(engine::TypeRegistry& r);

 protected:
  virtual void ShowItems(Tab& tab);
  virtual void HideItems(Tab& tab);
};

// Tabs with tag selectors: what to show carries the tag, and "UpdateTag" [sender, tag] shows
// the active tab's type with the new tag.
class TabTagController : public TabController {
 public:
  Tamsel::Events::RegisterEvent DoUpdateTag;

  void onCreate() override;
  void onDestroy() override;
  void UpdateTag(const Objs& args);

  static void reflect(engine::TypeRegistry& r);

 protected:
  void ShowItems(Tab& tab) override;
};
