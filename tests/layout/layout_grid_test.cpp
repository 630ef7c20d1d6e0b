#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

#include "grid_fixture.h"

TEST(LayoutGrid, ConstructionAndCells) {
    KivDBLayoutGrid grid(2, 3);
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetContainer(), nullptr);
    EXPECT_EQ(CellsOf(grid), (Rows{{0, 0, 0}, {0, 0, 0}}));
    KivDBLayoutGrid no_rows(0, 5);
    EXPECT_EQ(no_rows.GetRowCount(), 0);
    EXPECT_EQ(no_rows.GetColumnCount(), 5);
    EXPECT_EQ(no_rows.GetValue(0, 0), 0);
    KivDBLayoutGrid negative(-1, 3);
    EXPECT_EQ(negative.GetRowCount(), 0);
    EXPECT_EQ(negative.GetColumnCount(), 3);
    KivDBLayoutGrid too_large(INT_MAX, INT_MAX);  // cannot be held: empty
    EXPECT_EQ(too_large.GetRowCount() * too_large.GetColumnCount(), 0);
}

// Outside the grid, reads answer 0 and writes are ignored.
TEST(LayoutGrid, IndexesOutsideTheGrid) {
    KivDBLayoutGrid grid = MakeGrid({{1, 2}, {3, 4}});
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1, 5}, {INT_MIN, INT_MAX}}) {
        grid.SetValue(r, c, 9);
        EXPECT_EQ(grid.GetValue(r, c), 0) << r << "," << c;
    }
    EXPECT_EQ(CellsOf(grid), (Rows{{1, 2}, {3, 4}}));
}

TEST(LayoutGrid, CopiesComparisonAndContainer) {
    KivDBContainer container;
    KivDBLayoutGrid grid = MakeGrid({{1, 2}});
    grid.Fill(&container);
    EXPECT_EQ(grid.GetContainer(), &container);
    KivDBLayoutGrid copy(grid);
    EXPECT_EQ(copy.GetContainer(), nullptr);  // a copy is not tied to the container
    EXPECT_EQ(copy == grid, 1);
    copy.SetValue(0, 1, 5);
    EXPECT_EQ(grid.GetValue(0, 1), 2);
    EXPECT_EQ(copy == grid, 0);
    KivDBLayoutGrid assigned(7, 7);
    assigned = grid;
    EXPECT_EQ(assigned.GetContainer(), &container);
    EXPECT_EQ(CellsOf(assigned), (Rows{{1, 2}}));
    EXPECT_EQ(MakeGrid({}, 2) == MakeGrid({}, 3), 0);
    EXPECT_EQ(MakeGrid({{0, 0}}) == KivDBLayoutGrid(1, 2), 1);
}

struct FillCase {
    const char* label;
    std::vector<Placement> children;  // layout children, positions 1, 2, ...
    Rows before;                      // the grid before Fill
    Rows after;
};

class LayoutGridFill : public testing::TestWithParam<FillCase> {};

TEST_P(LayoutGridFill, WritesChildPositions) {
    const FillCase& c = GetParam();
    KivDBContainer container;
    for (const Placement& p : c.children) AddPlacedChild(container, p);
    AddPlacedChild(container, {0, 0, 9, 9}, 21);  // a tool bar is never placed
    KivDBLayoutGrid grid = MakeGrid(c.before);
    grid.Fill(&container);
    EXPECT_EQ(CellsOf(grid), c.after);
    EXPECT_EQ(grid.GetContainer(), &container);
}

INSTANTIATE_TEST_SUITE_P(
    LayoutGrid, LayoutGridFill,
    testing::Values(FillCase{"SpanAndSingle", {{0, 0, 2, 1}, {1, 0, 1, 1}}, {{0, 0}, {0, 0}}, {{1, 1}, {2, 0}}},
                    FillCase{"NegativeRowSkipped", {{-1, 0, 1, 1}, {0, -3, 1, 1}}, {{0, 4}}, {{0, 4}}},
                    FillCase{"LaterWins", {{0, 0, 2, 1}, {0, 0, 2, 1}}, {{0, 0}}, {{2, 2}}},
                    FillCase{"LaterWinsWhereOverlapping", {{0, 1, 2, 2}, {0, 0, 2, 1}}, {{0, 0, 0}, {0, 0, 0}},
                             {{2, 2, 1}, {0, 1, 1}}},
                    FillCase{"UncoveredCellsKept", {{0, 0, 1, 1}}, {{7, 8}}, {{1, 8}}},
                    FillCase{"ZeroOrNegativeSpanCoversNothing", {{0, 0, 0, 1}, {0, 1, 1, -2}}, {{0, 0}}, {{0, 0}}},
                    FillCase{"ClippedToTheGrid", {{1, 1, 30000, 30000}, {5, 0, 1, 1}, {0, 2, 1, 1}},
                             {{0, 0}, {0, 0}}, {{0, 0}, {0, 1}}},
                    FillCase{"EmptyGrid", {{0, 0, 1, 1}}, {}, {}}),
    [](const auto& info) { return info.param.label; });

TEST(LayoutGrid, FillWithoutContainerChangesNothing) {
    KivDBLayoutGrid grid = MakeGrid({{3}});
    grid.Fill(nullptr);
    EXPECT_EQ(grid.GetContainer(), nullptr);
    EXPECT_EQ(CellsOf(grid), (Rows{{3}}));
}

// Before and after an operation: the cells, and the container's grid size
// and stretch flags when the grid is tied to one.
struct EditCase {
    const char* label;
    Rows before;
    int empty_columns;  // the column count when before has no rows
    std::optional<GridFlags> flags;
    std::function<void(KivDBLayoutGrid&)> operation;
    Rows after;
    int after_columns;
    std::optional<GridFlags> flags_after;
};

class LayoutGridEdit : public testing::TestWithParam<EditCase> {};

TEST_P(LayoutGridEdit, CellsAndFlags) {
    const EditCase& c = GetParam();
    KivDBContainer container;
    KivDBLayoutGrid grid = MakeGrid(c.before, c.empty_columns);
    if (c.flags) {
        SetFlags(container, *c.flags);
        grid.Fill(&container);  // no children: only ties the grid
    }
    c.operation(grid);
    EXPECT_EQ(CellsOf(grid), c.after);
    EXPECT_EQ(grid.GetColumnCount(), c.after_columns);
    if (c.flags_after) {
        EXPECT_EQ(FlagsOf(container), *c.flags_after);
    }
}

namespace {
auto Horizontally(int at, int count) {
    return [=](KivDBLayoutGrid& g) { g.ExpandHorizontally(at, count); };
}
auto Vertically(int at, int count) {
    return [=](KivDBLayoutGrid& g) { g.ExpandVertically(at, count); };
}
void Clean(KivDBLayoutGrid& g) { g.Clean(); }
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Expand, LayoutGridEdit,
    testing::Values(
        EditCase{"StretchesAStraddlingChild", {{1, 1}, {2, 3}}, 0, {}, Horizontally(1, 1), {{1, 1, 1}, {2, 0, 3}}, 3, {}},
        EditCase{"AtTheLeftEdge", {{1}}, 0, {}, Horizontally(0, 2), {{0, 0, 1}}, 3, {}},
        EditCase{"AtTheRightEdge", {{1, 1}}, 0, {}, Horizontally(2, 1), {{1, 1, 0}}, 3, {}},
        EditCase{"Vertically", {{1}, {1}}, 0, {}, Vertically(1, 2), {{1}, {1}, {1}, {1}}, 1, {}},
        EditCase{"VerticallyAtTheTop", {{1, 2}}, 0, {}, Vertically(0, 1), {{0, 0}, {1, 2}}, 2, {}},
        EditCase{"ColumnFlagsMove", {{1, 1}}, 0, GridFlags{{1, 1}, {1}}, Horizontally(1, 1), {{1, 1, 1}}, 3,
                 GridFlags{{1, 0, 1}, {1}}},
        EditCase{"RowFlagsMove", {{1}, {2}}, 0, GridFlags{{1}, {3, 4}}, Vertically(1, 2), {{1}, {0}, {0}, {2}}, 1,
                 GridFlags{{1}, {3, 0, 0, 4}}},
        EditCase{"NoRowsGivesOneRow", {}, 3, GridFlags{{1, 1, 1}, {}}, Horizontally(1, 2), {{0, 0}}, 2,
                 GridFlags{{1, 0}, {0}}},
        EditCase{"NoColumnsGivesOneColumn", {{}, {}}, 0, GridFlags{{}, {5, 5}}, Vertically(0, 3), {{0}, {0}, {0}}, 1,
                 GridFlags{{0}, {0, 0, 0}}},
        // The container is larger than the grid: its flags are read whole,
        // the grid's own count decides what is handed back.
        EditCase{"ContainerLargerThanGrid", {{1, 2}}, 0, GridFlags{{4, 5, 6, 7, 8}, {1, 1, 1}}, Horizontally(1, 1),
                 {{1, 0, 2}}, 3, GridFlags{{4, 0, 5}, {1}}},
        EditCase{"ContainerSmallerThanGrid", {{1, 2}, {3, 4}}, 0, GridFlags{{9}, {}}, Vertically(2, 1),
                 {{1, 2}, {3, 4}, {0, 0}}, 2, GridFlags{{9, 0}, {0, 0, 0}}},
        // Calls outside the grid are ignored and leave the container alone.
        EditCase{"NegativeInsertionPoint", {{1}}, 0, GridFlags{{1}, {1}}, Horizontally(-1, 1), {{1}}, 1,
                 GridFlags{{1}, {1}}},
        EditCase{"InsertionPointPastTheEnd", {{1}}, 0, GridFlags{{1}, {1}}, Vertically(2, 1), {{1}}, 1,
                 GridFlags{{1}, {1}}},
        EditCase{"CountBelowOne", {{1}}, 0, GridFlags{{1}, {1}}, Horizontally(0, 0), {{1}}, 1, GridFlags{{1}, {1}}},
        EditCase{"CountTooLarge", {{1}}, 0, {}, Horizontally(0, INT_MAX), {{1}}, 1, {}}),
    [](const auto& info) { return info.param.label; });

INSTANTIATE_TEST_SUITE_P(
    Clean, LayoutGridEdit,
    testing::Values(
        EditCase{"MergesColumnsOfOneChild", {{1, 1, 2}, {1, 1, 3}}, 0, {}, Clean, {{1, 2}, {1, 3}}, 2, {}},
        EditCase{"MergesRowsOfOneChild", {{1}, {1}}, 0, {}, Clean, {{1}}, 1, {}},
        EditCase{"DropsAnEmptyRow", {{0, 0}, {1, 2}}, 0, {}, Clean, {{1, 2}}, 2, {}},
        EditCase{"DropsEmptyAndContinuedColumns", {{0, 1, 0}, {0, 2, 2}}, 0, {}, Clean, {{1}, {2}}, 1, {}},
        EditCase{"AllZeroGrid", {{0, 0}, {0, 0}}, 0, GridFlags{{1, 1}, {1, 1}}, Clean, {}, 0, GridFlags{{}, {}}},
        EditCase{"RowContinuedBelow", {{1, 2}, {1, 2}, {3, 3}}, 0, GridFlags{{8, 9}, {5, 6, 7}}, Clean,
                 {{1, 2}, {3, 3}}, 2, GridFlags{{8, 9}, {6, 7}}},
        EditCase{"KeepsBoundaries", {{1, 2}, {3, 4}}, 0, GridFlags{{1, 0}, {0, 1}}, Clean, {{1, 2}, {3, 4}}, 2,
                 GridFlags{{1, 0}, {0, 1}}},
        EditCase{"NoColumns", {{}, {}}, 0, GridFlags{{}, {1, 1}}, Clean, {}, 0, GridFlags{{}, {}}},
        EditCase{"ContainerLargerThanGrid", {{1, 1, 2}}, 0, GridFlags{{1, 2, 3, 4, 5, 6}, {7, 8, 9}}, Clean,
                 {{1, 2}}, 2, GridFlags{{2, 3}, {7}}},
        EditCase{"ContainerWithoutFlags", {{0, 1}, {0, 1}}, 0, GridFlags{{}, {}}, Clean, {{1}}, 1,
                 GridFlags{{0}, {0}}}),
    [](const auto& info) { return info.param.label; });
