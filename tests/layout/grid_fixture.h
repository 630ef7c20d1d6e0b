// Grids written as rows of numbers, and containers whose children are made
// from item layouts, for the layout tests.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "layout/layout_grid.h"
#include "model/container_node.h"

using Rows = std::vector<std::vector<int>>;

struct Placement {
    int row, column, column_span, row_span;
    bool operator==(const Placement&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << "{" << p.row << "," << p.column << "," << p.column_span << "," << p.row_span << "}";
}

// A grid of the given rows; columns only matters when there are no rows.
inline KivDBLayoutGrid MakeGrid(const Rows& rows, int columns = 0) {
    KivDBLayoutGrid grid(static_cast<int>(rows.size()), rows.empty() ? columns : static_cast<int>(rows[0].size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) grid.SetValue(r, c, rows[r][c]);
    return grid;
}

inline Rows CellsOf(const KivDBLayoutGrid& grid) {
    Rows rows(static_cast<std::size_t>(grid.GetRowCount()));
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) rows[static_cast<std::size_t>(r)].push_back(grid.GetValue(r, c));
    return rows;
}

// Grid size and stretch flags of a container: column flags, then row flags;
// the grid size is their lengths.
struct GridFlags {
    std::vector<int> columns;
    std::vector<int> rows;
    bool operator==(const GridFlags&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const GridFlags& f) {
    out << "columns {";
    for (int v : f.columns) out << v << ",";
    out << "} rows {";
    for (int v : f.rows) out << v << ",";
    return out << "}";
}

inline void SetFlags(KivDBContainer& container, GridFlags flags) {
    container.SetLayout(static_cast<int>(flags.columns.size()), static_cast<int>(flags.rows.size()));
    flags.columns.push_back(0);  // never a null array, even for no flags
    flags.rows.push_back(0);
    container.SetResizeability(flags.columns.data(), flags.rows.data());
}

inline GridFlags FlagsOf(const KivDBContainer& container) {
    int columns = 0, rows = 0;
    container.GetLayout(columns, rows);
    GridFlags flags{std::vector<int>(static_cast<std::size_t>(std::max(columns, 0))),
                    std::vector<int>(static_cast<std::size_t>(std::max(rows, 0)))};
    container.GetResizeability(flags.columns.data(), flags.rows.data());
    return flags;
}

// Adds a child of the given kind placed at that item layout.
inline KivDBDialog* AddPlacedChild(KivDBContainer& parent, Placement p, int kind = 101, unsigned justification = 0) {
    auto* child = new KivDBDialog;
    child->SetKind(kind);
    child->SetItemLayout(static_cast<short>(p.row), static_cast<short>(p.column), static_cast<short>(p.column_span),
                         static_cast<short>(p.row_span), justification);
    parent.AddChild(child);
    child->SetParent(&parent);
    return child;
}

inline Placement PlacementOf(const KivDBDialog& node) {
    short row, column, column_span, row_span;
    unsigned justification;
    node.GetItemLayout(row, column, column_span, row_span, justification);
    return {row, column, column_span, row_span};
}
