// A carousel: a row of equally spaced item views in a scroll view, the one nearest the centre
// marker selected. While dragged it measures every frame (selection, states, scale, and views
// recycled to the far end when the row loops or has fewer views than entries); released, it
// glides the selected view onto the centre and stops.
//
// Positions are in the row's parent's units: a view's x is its anchored x plus the row's, the
// centre's its anchored x (the row and the centre marker share the viewport as parent).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventAction.h"
#include "game/ui/HorizontalScrollContent.h"

#include <string>
#include <vector>

namespace Tamsel::UI {

class HorizontalScrollSnap : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> scrollPanel;  // the row; its anchored x is the offset
  engine::Ref<engine::ui::RectTransform> center;
  std::int32_t itemDistance = 0;
  std::int32_t scrollMinDistance = 0;  // drift allowed before a drag moves to the neighbour
  bool loopable = false;
  std::int32_t maxItemCount = -1;  // entries; negative: one per view (set at start)
  bool scaleByDistance = false;
  engine::Vec3 defaultScale{1, 1, 1}, activeScale{1, 1, 1};
  bool saveIndex = true;
  std::string saveFileName = "ItemUI";
  std::vector<engine::Ref<HorizontalScrollContent>> items;  // in row order
  Events::EventAction OnActive, OnDeactive, OnUpdate;       // each with [view]
  std::vector<float> distances;
  bool dragging = false;

  std::int32_t currItemIndex() const { return currItemIndex_; }
  std::int32_t lastItemIndex() const { return lastItemIndex_; }

  void onCreate() override { LoadIndex(); }
  void onStart() override;
  void onUpdate() override;

  void StartDrag();
  void EndDrag() { dragging = false; }
  // The measuring pass: nearest view, recycling, selection, states and scale.
  void UpdateScrollRect();
  // Settling towards view `index`.
  void UpdateItems(std::int32_t index);
  void SaveIndex();

  static void reflect(engine::TypeRegistry& r);

 protected:
  virtual void LoadIndex();
  virtual std::int32_t LoadFromSave();
  virtual void ActiveItemState(HorizontalScrollContent& item);
  virtual void DeactiveItemState(HorizontalScrollContent& item);

 private:
  float localX(std::size_t i) const;
  float worldX(std::size_t i) const;
  float centerX() const { return center ? center->anchoredPosition().x : 0.f; }
  std::int32_t positionOf(float x) const;
  std::int32_t entryOf(std::int32_t position) const;
  void setLocalX(std::size_t i, float x);
  void scale(std::size_t i, std::int32_t selected);

  std::int32_t currItemIndex_ = 0;
  std::int32_t lastItemIndex_ = 0;
};

}  // namespace Tamsel::UI
