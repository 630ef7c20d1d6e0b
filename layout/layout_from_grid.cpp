// The container's hand-over from a layout grid: every child found in the
// cells takes its place and spans from them, and the container takes the
// grid size.
#include <new>
#include <vector>

#include "layout/layout_grid.h"
#include "model/container_node.h"

namespace {

// How far the area of v that starts at (r, c) reaches down, and right: as
// far as the cells go on holding v.
int SpanDown(const KivDBLayoutGrid& grid, int r, int c, int v) {
    int span = 1;
    while (r + span < grid.GetRowCount() && grid.GetValue(r + span, c) == v) ++span;
    return span;
}

int SpanRight(const KivDBLayoutGrid& grid, int r, int c, int v) {
    int span = 1;
    while (c + span < grid.GetColumnCount() && grid.GetValue(r, c + span) == v) ++span;
    return span;
}

// The child keeps its justification.
void Place(KivDBDialog& child, int r, int c, int column_span, int row_span) {
    short row, column, old_column_span, old_row_span;
    unsigned justification;
    child.GetItemLayout(row, column, old_column_span, old_row_span, justification);
    child.SetItemLayout(static_cast<short>(r), static_cast<short>(c), static_cast<short>(column_span),
                        static_cast<short>(row_span), justification);
}

// Columns left to right, rows top to bottom; a cell starts an area unless it
// is empty or continues the area of the cell to its left. The rows an area
// covers are skipped in its column, so every cell is looked at a bounded
// number of times. A child whose cells are no rectangle is placed once per
// area, and the last placement stays.
void PlaceByColumns(KivDBContainer& container, const KivDBLayoutGrid& grid) {
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
        for (int r = 0; r < grid.GetRowCount();) {
            const int v = grid.GetValue(r, c);
            if (v == 0 || (c > 0 && v == grid.GetValue(r, c - 1))) {
                ++r;
                continue;
            }
            const int row_span = SpanDown(grid, r, c, v);
            if (KivDBDialog* child = container.GetChild(v)) Place(*child, r, c, SpanRight(grid, r, c, v), row_span);
            r += row_span;
        }
    }
}

// The same placements, found row by row: the children are visited in the
// order of the cells, which for a filled grid is the order they lie in
// memory, instead of one column's children at a time, a row of children
// apart. Each column remembers the area running down it, whose cells start
// nothing; a child met again keeps the placement the column order finds
// last, the one further right (in the same column, further down).
void PlaceByRows(KivDBContainer& container, const KivDBLayoutGrid& grid) {
    const int count = container.GetChildCount();
    std::vector<int> running(static_cast<std::size_t>(grid.GetColumnCount()), 0);
    std::vector<int> placed_in(static_cast<std::size_t>(count > 0 ? count : 0) + 1, -1);
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            const int v = grid.GetValue(r, c);
            int& run = running[static_cast<std::size_t>(c)];
            if (run != 0 && v == run) continue;
            run = 0;
            if (v == 0 || (c > 0 && v == grid.GetValue(r, c - 1))) continue;
            run = v;
            KivDBDialog* child = container.GetChild(v);
            if (!child) continue;
            if (v >= 1 && v <= count) {
                int& column = placed_in[static_cast<std::size_t>(v)];
                if (column > c) continue;
                column = c;
            }
            Place(*child, r, c, SpanRight(grid, r, c, v), SpanDown(grid, r, c, v));
        }
    }
}

}  // namespace

void KivDBContainer::SetLayoutFromGrid(KivDBLayoutGrid* grid) {
    if (!grid) return;
    try {
        PlaceByRows(*this, *grid);
    } catch (const std::bad_alloc&) {
        PlaceByColumns(*this, *grid);  // needs no memory of its own
    }
    SetLayout(grid->GetColumnCount(), grid->GetRowCount());
}
