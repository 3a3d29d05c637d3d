/*
 * Glides a scroll view from its present position to that of a requested entry. A request fixes the
 * start and target, resets the clock and enables the component; the update then interpolates until
 * the clock passes 1 and disables it again. The carousel is either switched off during the glide
 * and measured once at the end, or kept measuring throughout by holding its dragging flag up.
 */
#include "game/ui/HorizontalScrollRectController.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace Tamsel::UI {

void HorizontalScrollRectController::onCreate() {
  DoUpdate.Register(this, "UpdateScrollRect");
  setEnabled(false);
}

void HorizontalScrollRectController::UpdateScrollRect(const Objs& objs) {
  // A request without an integer first argument is ignored.
  if (auto index = objs.get<std::int32_t>(0)) UpdateScrollRect(*index);
}

void HorizontalScrollRectController::UpdateScrollRect(std::int32_t index) {
  HorizontalScrollSnap* snap = horizontalScrollSnap.get();
  // The start is read from the view, so a request made during a glide continues from where the
  // view is now.
  currPos = scrollRect ? scrollRect->horizontalNormalizedPosition() : 0.f;
  const std::int32_t last = snap ? snap->maxItemCount - 1 : 0;
  // Entries are spread evenly over 0 to 1: with 5 entries, index 2 gives 2 / 4 = 0.5. With one
  // entry or none the target is 0, which avoids dividing by zero.
  target = last <= 0 ? 0.f : static_cast<float>(index) / static_cast<float>(last);
  time = 0;
  if (blockScrollRectOnUpdate && scrollRect) scrollRect->setEnabled(false);
  if (snap) {
    if (onlyUpdateTargetContent) {
      snap->setEnabled(false);
    } else {
      // Raised dragging makes the carousel measure on its updates instead of pulling the row
      // towards its own selection.
      snap->dragging = true;
      snap->setEnabled(true);
    }
  }
  setEnabled(true);
}

void HorizontalScrollRectController::onUpdate() {
  engine::ui::ScrollView* view = scrollRect.get();
  // The position is written before the clock advances, so the first step starts exactly at
  // currPos.
  if (view) view->setHorizontalNormalizedPosition(currPos + (target - currPos) * time);
  time += engine::time().deltaTime * speed;
  if (time <= 1) return;
  if (view) {
    // The last interpolated position lies short of the target, so the exact value is written once
    // the clock has passed 1.
    view->setHorizontalNormalizedPosition(target);
    if (blockScrollRectOnUpdate) view->setEnabled(true);
  }
  if (HorizontalScrollSnap* snap = horizontalScrollSnap.get()) {
    if (onlyUpdateTargetContent) {
      // The carousel was off during the glide, so it must measure now to select the view that has
      // arrived before its own updates resume.
      snap->UpdateScrollRect();
      snap->setEnabled(true);
    } else {
      // With dragging lowered, the carousel's next update settles on the selection.
      snap->dragging = false;
    }
  }
  setEnabled(false);
}

void HorizontalScrollRectController::reflect(engine::TypeRegistry& r) {
  using Self = HorizontalScrollRectController;
  r.type<Self, engine::Component>("Tamsel.UI.HorizontalScrollRectController")
      .field<&Self::horizontalScrollSnap>("horizontalScrollSnap")
      .field<&Self::speed>("speed")
      .field<&Self::blockScrollRectOnUpdate>("blockScrollRectOnUpdate")
      .field<&Self::onlyUpdateTargetContent>("onlyUpdateTargetContent")
      .field<&Self::DoUpdate>("DoUpdate")
      .field<&Self::scrollRect>("scrollRect")
      .handler<static_cast<void (Self::*)(const Objs&)>(&Self::UpdateScrollRect)>(
          "UpdateScrollRect")
      .operation<static_cast<void (Self::*)(std::int32_t)>(&Self::UpdateScrollRect)>(
          "UpdateScrollRect")
      .operation<&Self::Active>("Active")
      .operation<&Self::Deactive>("Deactive");
}

}  // namespace Tamsel::UI
