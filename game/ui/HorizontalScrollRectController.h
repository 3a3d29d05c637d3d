// Scrolls a carousel to an entry on request ("UpdateScrollRect" with objs[0] the entry index):
// the scroll view's horizontal position glides there at `speed` (a whole glide takes 1 ÷ speed
// seconds), then the carousel settles on the new selection.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ScrollView.h"
#include "game/core/RegisterEvent.h"
#include "game/ui/HorizontalScrollSnap.h"

namespace Tamsel::UI {

class HorizontalScrollRectController : public engine::Component {
 public:
  engine::Ref<HorizontalScrollSnap> horizontalScrollSnap;
  float speed = 5;
  bool blockScrollRectOnUpdate = true;  // no dragging while it glides
  bool onlyUpdateTargetContent = true;  // the carousel measures once at the end, not throughout
  Events::RegisterEvent DoUpdate;
  engine::Ref<engine::ui::ScrollView> scrollRect;
  float currPos = 0, target = 0, time = 0;

  void UpdateScrollRect(const Objs& objs);
  void UpdateScrollRect(std::int32_t index);
  void Active() { setEnabled(true); }
  void Deactive() { setEnabled(false); }

  // Idle until asked: the per-frame step runs only while gliding.
  void onCreate() override;
  void onDestroy() override { DoUpdate.Unregister(); }
  void onUpdate() override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::UI
