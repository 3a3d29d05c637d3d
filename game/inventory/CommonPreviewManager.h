// Shows the item it is sent ("ShowItems" [sender, slot]): its name and look on the preview
// controls, and "Previewed Item is <name>" in the log. A specific preview shows only items of
// one type.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/RegisterEvent.h"
#include "game/inventory/ItemSlot.h"

class CommonPreviewManager : public engine::Component {
 public:
  Tamsel::Events::RegisterEvent DoShowItems;
  engine::Ref<engine::ui::Image> previewImage;  // tinted with the item's look; optional
  engine::Ref<engine::ui::Label> previewLabel;  // the item's name; optional

  void onCreate() override { DoShowItems.Register(this, "ShowItems"); }
  void onDestroy() override { DoShowItems.Unregister(); }

  void ShowItems(const Objs& args);
  virtual void ShowItems(const ItemSlot& itemSlot) { ChangePreview(itemSlot); }
  void ChangePreview(const ItemSlot& itemSlot);

  static void reflect(engine::TypeRegistry& r);
};

class SpecificPreviewManager : public CommonPreviewManager {
 public:
  std::string typeToShow;

  void ShowItems(const ItemSlot& itemSlot) override;

  static void reflect(engine::TypeRegistry& r);
};
