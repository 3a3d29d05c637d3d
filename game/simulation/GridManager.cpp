/*
 * Fits the grid to its data asset and seats objects on its cells. An enabled object joins the
 * manager's list, takes the cell that matches its place there and moves to it; disabling takes it
 * off the list.
 */
#include "game/simulation/GridManager.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace Tamsel::Grid {

void GridManager::ResetGrid() {
  grid.Center = transform().position();
  // Without a data asset the grid keeps its present sizes, axis and counts and is only laid out
  // around the new centre.
  if (const GridData* data = gridData.get()) {
    grid.CellSize = data->cellSize;
    grid.CellGap = data->cellGap;
    grid.SetAxis(data->axis);
    grid.RowCount = data->row;
    grid.ColCount = data->column;
  }
  grid.Create();
}

void GridManager::Register(const Objs& args) {
  GridObject* object = args.object<GridObject>(0);
  if (!object) return;
  object->gridManager = this;
  gridObjects.emplace_back(object);
}

bool GridManager::Unregister(const Objs& args) {
  GridObject* object = args.object<GridObject>(0);
  if (!object) return false;
  // The link is cleared even if the object is not in the list; the result speaks only of the list.
  object->gridManager = nullptr;
  const auto it =
      std::find(gridObjects.begin(), gridObjects.end(), engine::Ref<GridObject>(object));
  if (it == gridObjects.end()) return false;
  gridObjects.erase(it);
  return true;
}

void GridObject::onEnable() {
  GridManager* manager = gridManager.get();
  if (!manager) return;
  manager->Register({engine::Value(static_cast<engine::Object*>(this))});
  // Remembers the manager actually joined, so onDisable leaves that one even if gridManager has
  // been changed since.
  joined_ = manager;
  // Register has just appended this object, so its place is the last one: the third object gets
  // cell 2.
  cell = manager->GetGridCell(static_cast<std::int32_t>(manager->gridObjects.size()) - 1);
  transform().setPosition(cell.position);
}

void GridObject::onDisable() {
  GridManager* manager = joined_.get();
  if (!manager) return;
  // Unregister sets gridManager to null, so it has to run before the assignment below.
  manager->Unregister({engine::Value(static_cast<engine::Object*>(this))});
  // Keeps its manager for the next enable.
  gridManager = manager;
  joined_ = nullptr;
}

void GridManager::reflect(engine::TypeRegistry& r) {
  r.type<GridManager, engine::Component>("Tamsel.Grid.GridManager")
      .field<&GridManager::gridData>("gridData")
      .field<&GridManager::grid>("grid")
      .handler<&GridManager::Register>("Register")
      .handler<&GridManager::Unregister>("Unregister")
      .operation<&GridManager::ResetGrid>("ResetGrid");
}

void GridObject::reflect(engine::TypeRegistry& r) {
  r.type<GridObject, engine::Component>("Tamsel.Grid.GridObject")
      .field<&GridObject::cell>("cell")
      .field<&GridObject::gridManager>("gridManager");
}

}  // namespace Tamsel::Grid
