/*
 * Builds a flat list of cells, row after row, and looks them up by index. The axis picks the
 * directions that spread the columns and rows, and Create computes each position from them.
 * Changing the centre, sizes, counts or axis does not touch existing cells until Create runs
 * again.
 */
#include "game/simulation/Grid2D.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

namespace Tamsel::Grid {

using engine::Vec3;

Grid2D::Grid2D(Vec3 center, Vec3 cellSize, Vec3 cellGap, std::int32_t row, std::int32_t col,
               GridAxis axis)
    : Center(center), CellSize(cellSize), CellGap(cellGap), RowCount(row), ColCount(col) {
  SetAxis(axis);
  count_ = row * col;
  // A negative product cast to an unsigned size would ask for a huge reserve.
  if (count_ > 0) cells.reserve(static_cast<std::size_t>(count_));
  Create();
}

Grid2D::Grid2D(Vec3 center, const GridData& data)
    : Grid2D(center, data.cellSize, data.cellGap, data.row, data.column, data.axis) {}

// The axis and its directions must change together, because the layout reads only the directions.
void Grid2D::SetAxis(GridAxis axis) {
  _axis = axis;
  gridDirections = directionsOf(axis);
}

Tamsel::Utility::AxisDirection Grid2D::directionsOf(GridAxis axis) {
  // Columns run along x in both cases; rows run along z for XYZ and along y otherwise.
  if (axis == GridAxis::XYZ) return {.up = {0, 0, 1}, .right = {1, 0, 0}, .forward = {0, 1, 0}};
  return {.up = {0, 1, 0}, .right = {1, 0, 0}, .forward = {0, 0, 1}};
}

// The unit directions act as masks that keep one component each. With up along y, size (2, 3, 4),
// 2 columns and 1 row give (4, 3, 0).
Vec3 Grid2D::scaled(Vec3 size, float columns, float rows) const {
  return engine::scale(size, gridDirections.right) * columns +
         engine::scale(size, gridDirections.up) * rows;
}

void Grid2D::Create() {
  cells.clear();
  const Vec3 step = cellCalSize();
  // With a step of (1, 1, 1), 3 columns and 2 rows along y, the extent is (3, 2, 0) and the origin
  // below (-1, -0.5, 0.5). Columns then stand at x -1, 0 and 1 from the centre, rows at y -0.5 and
  // 0.5.
  const Vec3 extent = scaled(step, static_cast<float>(ColCount), static_cast<float>(RowCount));
  // Centred in the grid's plane; along forward the extent is zero, so every cell sits half a
  // step beyond the centre there.
  const Vec3 origin = (extent - step) / -2.f;
  for (std::int32_t r = 0; r < RowCount; ++r) {
    for (std::int32_t c = 0; c < ColCount; ++c) {
      cells.push_back(
          {.index = r * ColCount + c,
           .coordinate = {static_cast<float>(c), static_cast<float>(r)},
           .position = scaled(step, static_cast<float>(c), static_cast<float>(r)) + Center + origin,
           .size = CellSize,
           .gap = CellGap});
    }
  }
}

GridCell Grid2D::GetCell(std::int32_t index) const {
  // The default cell also has index 0, so its index does not tell a miss from the first cell.
  if (index < 0 || static_cast<std::size_t>(index) >= cells.size()) return {};
  return cells[static_cast<std::size_t>(index)];
}

void GridCell::reflect(engine::TypeRegistry& r) {
  r.type<GridCell>("Tamsel.Grid.GridCell")
      .field<&GridCell::index>("index")
      .field<&GridCell::coordinate>("coordinate")
      .field<&GridCell::position>("position")
      .field<&GridCell::size>("size")
      .field<&GridCell::gap>("gap");
}

void GridData::reflect(engine::TypeRegistry& r) {
  r.type<GridData, engine::DataAsset>("Tamsel.Grid.GridData")
      .field<&GridData::cellSize>("cellSize")
      .field<&GridData::cellGap>("cellGap")
      .field<&GridData::axis>("axis")
      .field<&GridData::row>("row")
      .field<&GridData::column>("column");
}

void Grid2D::reflect(engine::TypeRegistry& r) {
  // The numbers repeat the values of GridAxis and must change with them.
  r.enumeration<GridAxis>("Tamsel.Grid.GridAxis", {{"XZY", 0}, {"XYZ", 1}});
  r.type<Grid2D>("Tamsel.Grid.Grid2D")
      .field<&Grid2D::Center>("Center")
      .field<&Grid2D::CellSize>("CellSize")
      .field<&Grid2D::CellGap>("CellGap")
      .field<&Grid2D::RowCount>("RowCount")
      .field<&Grid2D::ColCount>("ColCount")
      .field<&Grid2D::_axis>("_axis")
      .property<&Grid2D::Count>("Count");
}

}  // namespace Tamsel::Grid

namespace Tamsel::Utility {

void AxisDirection::reflect(engine::TypeRegistry& r) {
  r.type<AxisDirection>("Tamsel.Utility.AxisDirection")
      .field<&AxisDirection::up>("up")
      .field<&AxisDirection::right>("right")
      .field<&AxisDirection::forward>("forward");
}

}  // namespace Tamsel::Utility
