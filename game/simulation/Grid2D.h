// A rectangular grid of cells laid out around a centre point, in the x-y plane (rows along y) or
// the x-z plane (rows along z). Sizes are given in tenths of a unit.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Tamsel::Utility {

// The world directions of a plane's right, up and forward.
struct AxisDirection {
  engine::Vec3 up;
  engine::Vec3 right;
  engine::Vec3 forward;
  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::Utility

namespace Tamsel::Grid {

enum class GridAxis : std::int32_t { XZY = 0, XYZ = 1 };

struct GridCell {
  std::int32_t index = 0;   // row * column count + column
  engine::Vec2 coordinate;  // (column, row)
  engine::Vec3 position;    // cell centre in world space
  engine::Vec3 size;
  engine::Vec3 gap;
  static void reflect(engine::TypeRegistry& r);
};

class GridData : public engine::DataAsset {
 public:
  engine::Vec3 cellSize;
  engine::Vec3 cellGap;
  GridAxis axis = GridAxis::XZY;
  std::int32_t row = 0;
  std::int32_t column = 0;
  static void reflect(engine::TypeRegistry& r);
};

class Grid2D {
 public:
  Grid2D() = default;
  Grid2D(engine::Vec3 center, engine::Vec3 cellSize, engine::Vec3 cellGap, std::int32_t row,
         std::int32_t col, GridAxis axis);
  Grid2D(engine::Vec3 center, const GridData& data);

  engine::Vec3 Center;
  engine::Vec3 CellSize;
  engine::Vec3 CellGap;
  std::int32_t RowCount = 0;
  std::int32_t ColCount = 0;
  std::vector<GridCell> cells;
  Tamsel::Utility::AxisDirection gridDirections = directionsOf(GridAxis::XZY);

  GridAxis Axis() const { return _axis; }
  void SetAxis(GridAxis axis);
  // Rows times columns when constructed; a later change of size leaves it as it was.
  std::int32_t Count() const { return count_; }

  engine::Vec3 cellResized() const { return CellSize / 10.f; }
  engine::Vec3 cellGapResized() const { return CellGap / 10.f; }
  // The step from one cell centre to the next.
  engine::Vec3 cellCalSize() const { return cellResized() + cellGapResized(); }

  // Lays the cells out anew, row by row.
  void Create();
  // The cell at that list position; an index outside the list gives a default cell.
  GridCell GetCell(std::int32_t index) const;
  std::vector<GridCell> GetCells() const { return cells; }

  static Tamsel::Utility::AxisDirection directionsOf(GridAxis axis);
  static void reflect(engine::TypeRegistry& r);

 private:
  engine::Vec3 scaled(engine::Vec3 size, float columns, float rows) const;

  GridAxis _axis = GridAxis::XZY;
  std::int32_t count_ = 0;
};

}  // namespace Tamsel::Grid
