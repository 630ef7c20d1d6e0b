#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "grid_fixture.h"

struct HandOverCase {
    const char* label;
    Rows cells;
    int empty_columns;                  // the column count when cells has no rows
    std::vector<Placement> after;       // children 1, 2, 3, each placed at {9, 9, 9, 9} before
    int columns, rows;                  // the container's grid size after
};

class HandOver : public testing::TestWithParam<HandOverCase> {};

TEST_P(HandOver, PlacesChildrenFromCells) {
    const HandOverCase& c = GetParam();
    KivDBContainer container;
    for (int i = 0; i < 3; ++i) AddPlacedChild(container, {9, 9, 9, 9}, 101, 30);
    KivDBLayoutGrid grid = MakeGrid(c.cells, c.empty_columns);
    container.SetLayoutFromGrid(&grid);
    std::vector<Placement> placed;
    for (int i = 1; i <= 3; ++i) placed.push_back(PlacementOf(*container.GetChild(i)));
    EXPECT_EQ(placed, c.after);
    int columns = -1, rows = -1;
    container.GetLayout(columns, rows);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
    for (int i = 1; i <= 3; ++i) {
        short r, col, cs, rs;
        unsigned justification;
        container.GetChild(i)->GetItemLayout(r, col, cs, rs, justification);
        EXPECT_EQ(justification, 30u);  // kept through the hand-over
    }
}

constexpr Placement kUntouched{9, 9, 9, 9};

INSTANTIATE_TEST_SUITE_P(
    LayoutFromGrid, HandOver,
    testing::Values(
        HandOverCase{"SpanAcross", {{1, 1}, {2, 3}}, 0, {{0, 0, 2, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}, 2, 2},
        HandOverCase{"SpanDown", {{1, 2}, {1, 3}}, 0, {{0, 0, 1, 2}, {0, 1, 1, 1}, {1, 1, 1, 1}}, 2, 2},
        HandOverCase{"LShapeLastPlacementStays", {{1, 1}, {0, 1}}, 0, {{1, 1, 1, 1}, kUntouched, kUntouched}, 2, 2},
        HandOverCase{"Block", {{0, 0, 0}, {0, 2, 2}, {0, 2, 2}}, 0, {kUntouched, {1, 1, 2, 2}, kUntouched}, 3, 3},
        HandOverCase{"NoColumns", {{}, {}, {}}, 0, {kUntouched, kUntouched, kUntouched}, 0, 3},
        HandOverCase{"NoRows", {}, 4, {kUntouched, kUntouched, kUntouched}, 4, 0},
        HandOverCase{"ValuesNamingNoChild", {{7, -1, 3}}, 0, {kUntouched, kUntouched, {0, 2, 1, 1}}, 3, 1}),
    [](const auto& info) { return info.param.label; });

// The placements a plain scan of the columns finds, last one staying.
std::vector<Placement> ColumnScan(const Rows& cells, int children) {
    std::vector<Placement> placed(static_cast<std::size_t>(children), kUntouched);
    const int rows = static_cast<int>(cells.size()), columns = static_cast<int>(cells[0].size());
    auto at = [&](int r, int c) { return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows;) {
            const int v = at(r, c);
            if (v == 0 || (c > 0 && v == at(r, c - 1))) {
                ++r;
                continue;
            }
            int down = 1, right = 1;
            while (r + down < rows && at(r + down, c) == v) ++down;
            while (c + right < columns && at(r, c + right) == v) ++right;
            if (v <= children) placed[static_cast<std::size_t>(v - 1)] = {r, c, right, down};
            r += down;
        }
    return placed;
}

// Random grids of children in ragged, split and overlapping areas (and a
// value naming no child): the same placements as the column scan.
TEST(LayoutFromGrid, PlacesAsTheColumnScanDoes) {
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        const int rows = 1 + static_cast<int>(random() % 5), columns = 1 + static_cast<int>(random() % 5);
        Rows cells(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(columns)));
        for (auto& row : cells)
            for (int& cell : row) cell = static_cast<int>(random() % 5);  // 4 names no child
        KivDBContainer container;
        for (int i = 0; i < 3; ++i) AddPlacedChild(container, kUntouched);
        KivDBLayoutGrid grid = MakeGrid(cells);
        container.SetLayoutFromGrid(&grid);
        std::vector<Placement> placed;
        for (int i = 1; i <= 3; ++i) placed.push_back(PlacementOf(*container.GetChild(i)));
        ASSERT_EQ(placed, ColumnScan(cells, 3)) << "round " << round;
    }
}

TEST(LayoutFromGrid, NullGridChangesNothing) {
    KivDBContainer container;
    container.SetLayout(5, 6);
    AddPlacedChild(container, {1, 2, 3, 4});
    container.SetLayoutFromGrid(nullptr);
    int columns = 0, rows = 0;
    container.GetLayout(columns, rows);
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(PlacementOf(*container.GetChild(1)), (Placement{1, 2, 3, 4}));
}

// A designer's session: fill a dialog's grid, insert a column in the middle
// of a wide child, drop a new control into it, clean and hand back.
TEST(LayoutFromGrid, DesignerSession) {
    KivDBContainer dialog;
    dialog.SetKind(2);
    KivDBDialog* title = AddPlacedChild(dialog, {0, 0, 2, 1}, 122, 30);
    KivDBDialog* name = AddPlacedChild(dialog, {1, 0, 1, 1}, 107);
    KivDBDialog* ok = AddPlacedChild(dialog, {1, 1, 1, 1}, 101);
    KivDBDialog* status = AddPlacedChild(dialog, {0, 0, 0, 0}, 22);
    GridFlags flags{{1, 0}, {0, 1}};
    SetFlags(dialog, flags);

    KivDBLayoutGrid grid(2, 2);
    grid.Fill(&dialog);
    ASSERT_EQ(CellsOf(grid), (Rows{{1, 1}, {2, 3}}));
    grid.ExpandHorizontally(1, 1);
    EXPECT_EQ(CellsOf(grid), (Rows{{1, 1, 1}, {2, 0, 3}}));
    EXPECT_EQ(FlagsOf(dialog), (GridFlags{{1, 0, 0}, {0, 1}}));

    KivDBDialog* spin = AddPlacedChild(dialog, {0, 0, 0, 0}, 108);  // lands at position 4, ahead of the status bar
    ASSERT_EQ(dialog.GetChild(4), spin);
    grid.SetValue(1, 1, 4);
    grid.ExpandVertically(2, 1);  // an empty row at the bottom, removed again by Clean
    grid.Clean();
    EXPECT_EQ(CellsOf(grid), (Rows{{1, 1, 1}, {2, 4, 3}}));
    EXPECT_EQ(FlagsOf(dialog), (GridFlags{{1, 0, 0}, {0, 1}}));

    dialog.SetLayoutFromGrid(&grid);
    EXPECT_EQ(PlacementOf(*title), (Placement{0, 0, 3, 1}));
    EXPECT_EQ(PlacementOf(*name), (Placement{1, 0, 1, 1}));
    EXPECT_EQ(PlacementOf(*spin), (Placement{1, 1, 1, 1}));
    EXPECT_EQ(PlacementOf(*ok), (Placement{1, 2, 1, 1}));
    EXPECT_EQ(PlacementOf(*status), (Placement{0, 0, 0, 0}));
    EXPECT_EQ(FlagsOf(dialog), (GridFlags{{1, 0, 0}, {0, 1}}));

    // Filling again from the handed-back layouts gives the same grid.
    KivDBLayoutGrid again(2, 3);
    again.Fill(&dialog);
    EXPECT_EQ(again == grid, 1);
}

// Containers of 100,000 children. Quadratic work (rescanning the children or
// the cells per cell) would not finish in reasonable time.
TEST(LayoutFromGrid, LargeContainersStayLinear) {
    constexpr int kChildren = 100000;
    constexpr int kColumns = 250;
    constexpr int kRows = kChildren / kColumns;
    KivDBContainer container;
    for (int i = 0; i < kChildren; ++i) AddPlacedChild(container, {i / kColumns, i % kColumns, 1, 1});
    KivDBLayoutGrid grid(kRows, kColumns);
    grid.Fill(&container);
    EXPECT_EQ(grid.GetValue(kRows - 1, kColumns - 1), kChildren);
    grid.ExpandHorizontally(1, 1);
    grid.ExpandVertically(1, 1);
    grid.Clean();
    EXPECT_EQ(grid.GetRowCount(), kRows);
    EXPECT_EQ(grid.GetColumnCount(), kColumns);
    container.SetLayoutFromGrid(&grid);
    EXPECT_EQ(PlacementOf(*container.GetChild(kChildren)), (Placement{kRows - 1, kColumns - 1, 1, 1}));

    // Every child on the same large area: the last one takes every cell.
    KivDBContainer stacked;
    for (int i = 0; i < kChildren; ++i) AddPlacedChild(stacked, {0, 0, 300, 300});
    KivDBLayoutGrid square(300, 300);
    square.Fill(&stacked);
    EXPECT_EQ(square.GetValue(0, 0), kChildren);
    EXPECT_EQ(square.GetValue(299, 299), kChildren);
    stacked.SetLayoutFromGrid(&square);
    EXPECT_EQ(PlacementOf(*stacked.GetChild(kChildren)), (Placement{0, 0, 300, 300}));
}
