// A grid in a scene and the objects placed on it. A `GridObject` with a manager registers while it
// is enabled and stands on the cell of its place in the manager's list, so objects switched on in
// order fill the cells in order.
#pragma once

#include "engine/core/Component.h"
#include "game/core/EventAction.h"
#include "game/simulation/Grid2D.h"

#include <vector>

namespace Tamsel::Grid {

class GridObject;

class GridManager : public engine::Component {
 public:
  engine::Ref<GridData> gridData;
  Grid2D grid;
  std::vector<engine::Ref<GridObject>> gridObjects;

  // Lays the grid out around this object when created.
  void onCreate() override { ResetGrid(); }

  // Centre := this object's position; size, gap, axis, rows and columns from gridData.
  void ResetGrid();
  GridCell GetGridCell(std::int32_t index) const { return grid.GetCell(index); }

  // args[0] is the GridObject.
  void Register(const Objs& args);
  // True when the object was in the list.
  bool Unregister(const Objs& args);

  static void reflect(engine::TypeRegistry& r);
};

class GridObject : public engine::Component {
 public:
  GridCell cell;
  engine::Ref<GridManager> gridManager;

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Ref<GridManager> joined_;
};

}  // namespace Tamsel::Grid
