// A scroll view that hands drags in the direction it does not scroll to the drag handlers of
// its ancestors: a horizontal row inside a vertical list lets a vertical swipe scroll the list.
#pragma once

#include "engine/ui/ScrollView.h"

namespace Tamsel::UI {

class ScrollRectEx : public engine::ui::ScrollView {
 public:
  bool routeToParent = false;

  void initializePotentialDrag(const engine::ui::PointerEvent& e) override;
  void beginDrag(const engine::ui::PointerEvent& e) override;
  void drag(const engine::ui::PointerEvent& e) override;
  void endDrag(const engine::ui::PointerEvent& e) override;

  static void reflect(engine::TypeRegistry& r);

 private:
  // Calls `f` on every drag handler of every ancestor, from the parent up.
  template <class F>
  void toAncestors(F&& f);
};

}  // namespace Tamsel::UI
