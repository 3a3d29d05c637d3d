/*
 * Checks the layout of a grid first, then how scene objects take its cells. Grid2D works out the
 * positions from a centre, a cell size, gaps, row and column counts and an axis; a GridManager
 * builds one from its GridData, and a GridObject registers with its manager when switched on and
 * leaves when switched off. Places go by the order of switching on, so that order decides who
 * stands where. Sizes are in tenths: a cell of 10 gives a step of 1 unit.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "game/core/EventObject.h"
#include "game/economy/LevelBuffData.h"
#include "game/simulation/GridManager.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace {

using namespace Tamsel::Grid;
using engine::Vec3;

// Compares axis by axis, so a failure names the coordinate that is off; the tolerance takes up
// float rounding.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

struct GridCase {
  // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  std::int32_t rows, cols;
  GridAxis axis;
  std::vector<Vec3> centres;  // relative to the centre, row by row
};

class GridLayout : public testing::TestWithParam<GridCase> {};

TEST_P(GridLayout, CellsAreCentredInThePlaneAndHalfAStepForward) {
  const GridCase& c = GetParam();
  // Away from the origin, with a different value on each axis, so a dropped or swapped centre
  // coordinate shows.
  const Vec3 centre{2, 3, 4};
  const Grid2D grid(centre, {10, 10, 10}, {}, c.rows, c.cols, c.axis);
  ASSERT_EQ(grid.cells.size(), c.centres.size());
  EXPECT_EQ(grid.Count(), c.rows * c.cols);
  for (std::size_t i = 0; i < c.centres.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grid.cells[i].index, static_cast<std::int32_t>(i));
    expectNear(grid.cells[i].position, centre + c.centres[i]);
  }
}

// With a step of 1, three columns stand at -1, 0 and 1 and two rows at -0.5 and 0.5. For XZY the
// rows run along y and the half step forward is 0.5 in z; for XYZ the rows run along z and the
// half step is in y.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridLayout,
    testing::Values(GridCase{"OneCell", 1, 1, GridAxis::XZY, {{0, 0, 0.5f}}},
                    GridCase{"TwoByThree",
                             2,
                             3,
                             GridAxis::XZY,
                             {{-1, -0.5f, 0.5f},
                              {0, -0.5f, 0.5f},
                              {1, -0.5f, 0.5f},
                              {-1, 0.5f, 0.5f},
                              {0, 0.5f, 0.5f},
                              {1, 0.5f, 0.5f}}},
                    GridCase{
                        "RowsAlongZ", 2, 1, GridAxis::XYZ, {{0, 0.5f, -0.5f}, {0, 0.5f, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Grid, CellFourIsRowOneColumnOneAndGapsWidenTheStep) {
  const Grid2D grid({}, {10, 10, 10}, {}, 2, 3, GridAxis::XZY);
  // Cells are numbered row by row: 4 = 1 * 3 + 1, so row 1, column 1.
  EXPECT_EQ(grid.GetCell(4).coordinate, (engine::Vec2{1, 1}));
  // Index 0 is also that of the first real cell.
  EXPECT_EQ(grid.GetCell(99).index, 0) << "outside the list: a default cell";

  // Cell and gap add up before scaling: (10 + 5) / 10 = 1.5.
  const Grid2D gapped({}, {10, 10, 10}, {5, 5, 5}, 1, 2, GridAxis::XZY);
  expectNear(gapped.cells[1].position - gapped.cells[0].position, {1.5f, 0, 0});
}

class GridOnAScene : public testing_support::Headless {};

TEST_F(GridOnAScene, ObjectsSwitchedOnInOrderFillTheCellsInOrder) {
  auto& data = rt().assets().create<GridData>("test/Crowd");
  data.cellSize = {10, 10, 10};
  data.row = 1;
  data.column = 3;
  auto& holder = object("crowd");
  holder.transform().setPosition({0, 0, 5});
  // Inactive until `gridData` is set, because the grid is laid out from it as the manager comes to
  // life.
  holder.setActive(false);
  auto& manager = holder.addComponent<GridManager>();
  manager.gridData = &data;
  holder.setActive(true);
  ASSERT_EQ(manager.grid.cells.size(), 3u) << "laid out from its data when created";

  std::vector<GridObject*> figures;
  for (int i = 0; i < 3; ++i) {
    auto& o = object("fan" + std::to_string(i));
    // The same order for the objects: the manager has to be known before the object is switched on
    // and registers.
    o.setActive(false);
    auto& g = o.addComponent<GridObject>();
    g.gridManager = &manager;
    figures.push_back(&g);
  }
  figures[0]->sceneObject().setActive(true);
  figures[1]->sceneObject().setActive(true);
  // The holder's z of 5 plus the half step gives 5.5, and the first two of three columns are at x
  // -1 and 0.
  expectNear(figures[0]->transform().position(), {-1, 0, 5.5f});
  expectNear(figures[1]->transform().position(), {0, 0, 5.5f});
  EXPECT_EQ(manager.gridObjects.size(), 2u);

  figures[1]->sceneObject().setActive(false);
  EXPECT_EQ(manager.gridObjects.size(), 1u);
  EXPECT_EQ(figures[1]->gridManager.get(), &manager) << "kept for the next time it shows";
  // The third figure was never switched on, so it isn't registered and there is nothing to remove.
  EXPECT_FALSE(manager.Unregister({engine::Value(static_cast<engine::Object*>(figures[2]))}));
}

TEST_F(GridOnAScene, ThePopularCrowdFillsItsStandsFromTheFront) {
  auto* popularity = rt().assets().get<LevelBuffData>("upgrades/Popularity");
  auto crowd = rt().assets().loadTemplate("Crowd");
  ASSERT_TRUE(popularity && crowd);
  popularity->level = 3;  // eight of the player's fans
  auto made = engine::ContentLoader(rt().assets()).instantiate(*crowd.value(), scene());
  ASSERT_TRUE(made) << made.error();
  // Lets the new crowd start before the event is raised, so that its listeners are in place.
  step();
  rt().assets().get<Tamsel::Events::EventObject>("events/app/OnMapLoaded")->Invoke();

  auto* stands = made.value()->transform().children()[0]->getComponent<GridManager>();
  ASSERT_TRUE(stands);
  ASSERT_EQ(stands->gridObjects.size(), 8u);
  for (std::size_t i = 0; i < stands->gridObjects.size(); ++i) {
    SCOPED_TRACE(i);
    GridObject* fan = stands->gridObjects[i].get();
    EXPECT_EQ(fan->cell.index, static_cast<std::int32_t>(i)) << "cells in the order shown";
    expectNear(fan->transform().position(),
               stands->grid.GetCell(static_cast<std::int32_t>(i)).position);
  }
  // Eight fans reach beyond the first row, so the first and the last differ in z.
  EXPECT_LT(stands->gridObjects[0]->transform().position().z,
            stands->gridObjects[7]->transform().position().z)
      << "the front row first";
}

}  // namespace
