// The container's hand-over from a layout grid: every child found in the
// cells takes its place and spans from them, and the container takes the
// grid size.
#include "layout/layout_grid.h"
#include "model/container_node.h"

// Columns left to right, rows top to bottom; a cell starts an area unless it
// is empty or continues the area of the cell to its left. The rows an area
// covers are skipped in its column and the cells it covers to the right are
// never starts, so every cell is looked at a bounded number of times.
void KivDBContainer::SetLayoutFromGrid(KivDBLayoutGrid* grid) {
    if (!grid) return;
    const int rows = grid->GetRowCount();
    const int columns = grid->GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows;) {
            const int v = grid->GetValue(r, c);
            const int left = c > 0 ? grid->GetValue(r, c - 1) : 0;
            if (v == 0 || v == left) {
                ++r;
                continue;
            }
            int row_span = 1;
            while (r + row_span < rows && grid->GetValue(r + row_span, c) == v) ++row_span;
            int column_span = 1;
            while (c + column_span < columns && grid->GetValue(r, c + column_span) == v) ++column_span;
            if (KivDBDialog* child = GetChild(v)) {
                short row, column, old_column_span, old_row_span;
                unsigned justification;
                child->GetItemLayout(row, column, old_column_span, old_row_span, justification);
                child->SetItemLayout(static_cast<short>(r), static_cast<short>(c), static_cast<short>(column_span),
                                     static_cast<short>(row_span), justification);
            }
            r += row_span;
        }
    }
    SetLayout(columns, rows);
}
