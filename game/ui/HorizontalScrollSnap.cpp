/*
 * Runs a carousel in two modes, chosen by the dragging flag. While dragging, each update measures
 * all views, moves far ones to the other end, picks the selection and raises the events; otherwise
 * each update eases the row towards the selected view and disables the component on arrival. The
 * saved entry offsets the row at creation, before the first measurement at start. Selection
 * indices count views, while the entries passed to views count content, and positionOf and entryOf
 * turn a view's x into its entry.
 */
#include "game/ui/HorizontalScrollSnap.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "game/persistence/SaveUtility.h"

#include <algorithm>
#include <cmath>

namespace Tamsel::UI {

// A missing view or rectangle counts as x 0.
float HorizontalScrollSnap::localX(std::size_t i) const {
  const HorizontalScrollContent* item = items[i].get();
  return item && item->rectTransform ? item->rectTransform->anchoredPosition().x : 0.f;
}

float HorizontalScrollSnap::worldX(std::size_t i) const {
  return localX(i) + (scrollPanel ? scrollPanel->anchoredPosition().x : 0.f);
}

void HorizontalScrollSnap::setLocalX(std::size_t i, float x) {
  if (HorizontalScrollContent* item = items[i].get(); item && item->rectTransform)
    item->rectTransform->setAnchoredPosition({x, item->rectTransform->anchoredPosition().y});
}

// The fraction of x is dropped first and the division drops the remainder: with a spacing of 100,
// x 250.7 gives position 2. A spacing of 0 gives position 0 instead of dividing by zero.
std::int32_t HorizontalScrollSnap::positionOf(float x) const {
  return itemDistance == 0 ? 0 : static_cast<std::int32_t>(x) / itemDistance;
}

// Wraps a position into the content range. The C++ remainder keeps the sign of the position, so
// negatives need the correction: with 5 entries, 7 gives 2, and -1 gives -1 + 5 = 4.
std::int32_t HorizontalScrollSnap::entryOf(std::int32_t position) const {
  if (maxItemCount == 0) return position;
  const std::int32_t entry = position % maxItemCount;
  return entry < 0 ? entry + maxItemCount : entry;
}

// Moves the row left by the saved number of spacings: entry 3 at a spacing of 100 puts the row at
// x -300. In a looping row the views move right by the same amount, so they keep their place on
// screen while their local x now stands for the saved entries.
void HorizontalScrollSnap::LoadIndex() {
  const std::int32_t n = LoadFromSave();
  const float offset = static_cast<float>(n) * static_cast<float>(itemDistance);
  if (scrollPanel) scrollPanel->setAnchoredPosition({-offset, scrollPanel->anchoredPosition().y});
  if (!loopable) return;
  for (std::size_t i = 0; i < items.size(); ++i)
    setLocalX(i, localX(i) + offset);
}

std::int32_t HorizontalScrollSnap::LoadFromSave() {
  std::int32_t n = 0;
  // The loaded value counts only if the load reports success; otherwise the carousel starts at
  // entry 0.
  return Utility::SaveUtility::LoadFromBinaryFormatter(saveFileName, n) ? n : 0;
}

void HorizontalScrollSnap::SaveIndex() {
  // The selection is an index into items, so it is checked against the number of views, not of
  // entries. The view itself decides what to write.
  if (!saveIndex || currItemIndex_ < 0 || static_cast<std::size_t>(currItemIndex_) >= items.size())
    return;
  if (HorizontalScrollContent* item = items[static_cast<std::size_t>(currItemIndex_)].get())
    item->SaveItem(saveFileName);
}

void HorizontalScrollSnap::onStart() {
  // Must be settled before the first measurement, which uses the entry count for wrapping and
  // recycling.
  if (maxItemCount < 0) maxItemCount = static_cast<std::int32_t>(items.size());
  distances.assign(items.size(), 0.f);
  UpdateScrollRect();
  // The first selection becomes the reference for the first drag. The component then stays off
  // until a drag or a controller enables it.
  lastItemIndex_ = currItemIndex_;
  setEnabled(false);
}

void HorizontalScrollSnap::StartDrag() {
  dragging = true;
  setEnabled(true);
}

void HorizontalScrollSnap::onUpdate() {
  if (dragging) {
    UpdateScrollRect();
  } else {
    // Recorded only while settling, so during a drag it still names the view selected beforehand,
    // which UpdateScrollRect compares against.
    lastItemIndex_ = currItemIndex_;
    UpdateItems(currItemIndex_);
  }
}

// Works in two passes: the first measures and recycles all views and finds the two nearest, the
// second applies states and scales, which need the final selection.
void HorizontalScrollSnap::UpdateScrollRect() {
  const std::size_t n = items.size();
  distances.resize(n, 0.f);
  int nearest = -1, runnerUp = -1;
  float nearestDistance = -1, runnerUpDistance = -1;
  const float step = static_cast<float>(itemDistance);
  for (std::size_t i = 0; i < n; ++i) {
    const float d = std::fabs(worldX(i) - centerX());
    // On equal distances the later view becomes the nearest and the earlier one the runner-up.
    if (nearest < 0 || d <= nearestDistance) {
      if (nearest >= 0) {
        runnerUp = nearest;
        runnerUpDistance = nearestDistance;
      }
      nearest = static_cast<int>(i);
      nearestDistance = d;
    } else if (runnerUp < 0 || d <= runnerUpDistance) {
      runnerUp = static_cast<int>(i);
      runnerUpDistance = d;
    }
    distances[i] = d;

    std::int32_t entry;
    const bool allShown = !loopable && static_cast<std::int32_t>(n) == maxItemCount;
    // Views stay put when a row that does not loop has one view per entry, or when they are closer
    // than n - 2 spacings. With 5 views at a spacing of 100, recycling starts at a distance of
    // 300.
    if (allShown || d < static_cast<float>(static_cast<int>(n) - 2) * step) {
      entry = entryOf(positionOf(localX(i)));
    } else {
      // A jump spans the whole row, towards the other side of the centre: with 5 views at a
      // spacing of 100 and the centre at 0, a view at -320 goes to 180.
      const float jump = static_cast<float>(n) * step;
      const float x = localX(i) + (worldX(i) < centerX() ? jump : -jump);
      const std::int32_t p = positionOf(x);
      // Without looping, a jump is made only to a position from 0 to maxItemCount - 1, so no view
      // is moved beyond the ends of the content.
      if ((p >= 0 && p < maxItemCount) || loopable) setLocalX(i, x);
      entry = entryOf(p);
    }
    if (HorizontalScrollContent* item = items[i].get()) {
      item->UpdateContent(entry, d);
      OnUpdate.raise(Objs{engine::Value(item)});
    }
  }

  int selected = nearest < 0 ? 0 : nearest;
  // A short drag can still move on by one view. With a spacing of 100 and scrollMinDistance 20, a
  // drag of 30 leaves the old view nearest at 30 and its neighbour at 70, and the neighbour is
  // selected; a drag of 10 keeps the old view. If the nearest view already differs from the last
  // selection, it is taken as it is.
  if (runnerUp >= 0 && nearestDistance < runnerUpDistance &&
      nearestDistance > static_cast<float>(scrollMinDistance) && nearest == lastItemIndex_)
    selected = runnerUp;
  currItemIndex_ = selected;

  for (std::size_t i = 0; i < n; ++i) {
    if (HorizontalScrollContent* item = items[i].get()) {
      if (static_cast<int>(i) == selected) {
        ActiveItemState(*item);
      } else {
        DeactiveItemState(*item);
      }
    }
    scale(i, selected);
  }
}

// The view changes its own state before the event goes out. This runs on each measurement, not
// only when the selection changes, so listeners must accept repeats.
void HorizontalScrollSnap::ActiveItemState(HorizontalScrollContent& item) {
  item.Active();
  OnActive.raise(Objs{engine::Value(&item)});
}

void HorizontalScrollSnap::DeactiveItemState(HorizontalScrollContent& item) {
  item.Deactive();
  OnDeactive.raise(Objs{engine::Value(&item)});
}

void HorizontalScrollSnap::scale(std::size_t i, std::int32_t selected) {
  HorizontalScrollContent* item = items[i].get();
  if (!item) return;
  engine::Transform& t = item->transform();
  if (scaleByDistance) {
    // With no spacing the ratio is set to 2, beyond the blending range, so the view gets
    // defaultScale.
    const float r = itemDistance == 0
                        ? 2.f
                        : std::fabs(worldX(i) - centerX()) / static_cast<float>(itemDistance);
    // Blends by distance in spacings: 0 gives activeScale, 0.5 the midpoint, and 1 or more
    // defaultScale.
    t.setLocalScale(r > 1 ? defaultScale : activeScale + (defaultScale - activeScale) * r);
    return;
  }
  engine::Vec3 target = activeScale;
  if (static_cast<std::int32_t>(i) != selected) {
    // An unselected view already at its resting scale needs no further easing.
    if (t.localScale() == defaultScale) return;
    target = defaultScale;
  }
  // Covers a share of the remaining difference: a frame of 0.02 s covers 0.2 of it. The clamp
  // keeps a long frame from overshooting.
  t.setLocalScale(
      engine::lerp(t.localScale(), target, std::clamp(10.f * engine::time().deltaTime, 0.f, 1.f)));
}

// One settling step. The distances passed on are those of the last measurement; they are not
// recomputed here.
void HorizontalScrollSnap::UpdateItems(std::int32_t index) {
  currItemIndex_ = index;
  distances.resize(items.size(), 0.f);
  for (std::size_t i = 0; i < items.size(); ++i) {
    scale(i, index);
    if (HorizontalScrollContent* item = items[i].get()) {
      item->UpdateContent(entryOf(positionOf(localX(i))), distances[i]);
      OnUpdate.raise(Objs{engine::Value(item)});
    }
  }
  // Without a row or a valid view there is nothing to glide to, so the updates stop.
  if (!scrollPanel || index < 0 || static_cast<std::size_t>(index) >= items.size()) {
    setEnabled(false);
    return;
  }
  // The row's x that cancels the view's own: a view at local 300 needs the row at -300.
  const float target = -localX(static_cast<std::size_t>(index));
  engine::Vec2 at = scrollPanel->anchoredPosition();
  at.x += (target - at.x) * std::clamp(5.f * engine::time().deltaTime, 0.f, 1.f);
  // Easing covers only part of the remaining way in an ordinary frame, so within 0.01 the row is
  // put exactly on the target and the component switches itself off.
  const bool arrived = std::fabs(at.x - target) < 0.01f;
  if (arrived) at.x = target;
  scrollPanel->setAnchoredPosition(at);
  if (arrived) setEnabled(false);
}

void HorizontalScrollSnap::reflect(engine::TypeRegistry& r) {
  using Self = HorizontalScrollSnap;
  r.type<Self, engine::Component>("Tamsel.UI.HorizontalScrollSnap")
      .field<&Self::scrollPanel>("scrollPanel")
      .field<&Self::center>("center")
      .field<&Self::itemDistance>("itemDistance")
      .field<&Self::scrollMinDistance>("scrollMinDistance")
      .field<&Self::loopable>("loopable")
      .field<&Self::maxItemCount>("maxItemCount")
      .field<&Self::scaleByDistance>("scaleByDistance")
      .field<&Self::defaultScale>("defaultScale")
      .field<&Self::activeScale>("activeScale")
      .field<&Self::saveIndex>("saveIndex")
      .field<&Self::saveFileName>("saveFileName")
      .field<&Self::items>("items")
      .event<&Self::OnActive>("OnActive")
      .event<&Self::OnDeactive>("OnDeactive")
      .event<&Self::OnUpdate>("OnUpdate")
      .property<&Self::currItemIndex>("currItemIndex")
      .property<&Self::lastItemIndex>("lastItemIndex")
      .operation<&Self::StartDrag>("StartDrag")
      .operation<&Self::EndDrag>("EndDrag")
      .operation<&Self::SaveIndex>("SaveIndex");
}

}  // namespace Tamsel::UI
