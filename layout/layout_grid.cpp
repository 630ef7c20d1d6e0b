#include "layout/layout_grid.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <new>
#include <stdexcept>

#include "model/container_node.h"

namespace {

// Grids whose cells cannot be counted in an int are refused, so every
// index below fits.
bool SizeFits(long long rows, long long columns) {
    return rows >= 0 && columns >= 0 && rows * columns <= INT_MAX;
}

std::size_t CellCount(int rows, int columns) {
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
}

// The container's stretch flags, read into arrays with room for the larger
// of its own grid size and the grid's, so GetResizeability never writes
// past them; flags it does not have read as 0.
struct Flags {
    std::vector<int> columns;
    std::vector<int> rows;

    Flags(const KivDBContainer& container, int grid_columns, int grid_rows) {
        int columns_count = 0;
        int rows_count = 0;
        container.GetLayout(columns_count, rows_count);
        columns.assign(static_cast<std::size_t>(std::max({columns_count, grid_columns, 1})), 0);
        rows.assign(static_cast<std::size_t>(std::max({rows_count, grid_rows, 1})), 0);
        container.GetResizeability(columns.data(), rows.data());
    }
};

int FlagAt(const std::vector<int>& flags, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() ? flags[static_cast<std::size_t>(index)] : 0;
}

// Hands the grid size and flags to the container. The arrays always have an
// element, so an empty list of flags is still written (a null array would
// leave the container's list as it was).
void Store(KivDBContainer& container, int columns, int rows, std::vector<int> column_flags,
           std::vector<int> row_flags) {
    column_flags.resize(static_cast<std::size_t>(std::max(columns, 1)), 0);
    row_flags.resize(static_cast<std::size_t>(std::max(rows, 1)), 0);
    container.SetLayout(columns, rows);
    container.SetResizeability(column_flags.data(), row_flags.data());
}

// Next unpainted cell of each row, with path halving: painting the
// children from the last to the first skips the cells a later child has
// already taken, so overlapping children cost no rewrites.
class Unpainted {
public:
    Unpainted(int rows, int columns) : stride_(columns + 1), next_(CellCount(rows, columns + 1)) {
        for (std::size_t i = 0; i < next_.size(); ++i) next_[i] = static_cast<int>(i % stride_);
    }
    int Find(int row, int column) {
        int* line = next_.data() + CellCount(row, stride_);
        while (line[column] != column) {
            line[column] = line[line[column]];
            column = line[column];
        }
        return column;
    }
    void Take(int row, int column) { next_[CellCount(row, stride_) + static_cast<std::size_t>(column)] = column + 1; }

private:
    std::size_t stride_;
    std::vector<int> next_;
};

}  // namespace

KivDBLayoutGrid::KivDBLayoutGrid(int rows, int columns) {
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    if (!SizeFits(rows, columns)) return;
    try {
        cells_.assign(CellCount(rows, columns), 0);
        rows_ = rows;
        columns_ = columns;
    } catch (const std::exception&) {
        cells_.clear();  // too large to hold: an empty grid
    }
}

KivDBLayoutGrid::KivDBLayoutGrid(const KivDBLayoutGrid& other)
    : cells_(other.cells_), rows_(other.rows_), columns_(other.columns_) {}

KivDBLayoutGrid& KivDBLayoutGrid::operator=(const KivDBLayoutGrid& other) {
    if (this != &other) {
        cells_ = other.cells_;
        rows_ = other.rows_;
        columns_ = other.columns_;
        container_ = other.container_;
    }
    return *this;
}

KivDBLayoutGrid::~KivDBLayoutGrid() { container_ = nullptr; }

int KivDBLayoutGrid::operator==(const KivDBLayoutGrid& other) const {
    return rows_ == other.rows_ && columns_ == other.columns_ && cells_ == other.cells_ ? 1 : 0;
}

void KivDBLayoutGrid::SetValue(int row, int column, int value) {
    if (Inside(row, column)) cells_[CellAt(row, column)] = value;
}

void KivDBLayoutGrid::Fill(KivDBContainer* container) {
    if (!container) return;
    container_ = container;
    if (rows_ == 0 || columns_ == 0) return;
    try {
        Unpainted unpainted(rows_, columns_);
        // Children are taken kAhead positions before they are painted, and
        // asked for then: on containers larger than the cache each one
        // would be a wait for memory.
        constexpr int kAhead = 16;
        KivDBDialog* taken[kAhead] = {};
        auto take = [&](int position) {
            KivDBDialog* child = container->GetChild(position);
            if (child) KivDBDialog::PrefetchItemLayout(child);
            taken[position % kAhead] = child;
        };
        const int count = container->GetChildInLayoutCount();
        for (int position = count; position >= 1 && position > count - kAhead; --position) take(position);
        for (int position = count; position >= 1; --position) {
            KivDBDialog* child = taken[position % kAhead];
            if (position > kAhead) take(position - kAhead);
            if (!child) continue;
            short row, column, column_span, row_span;
            unsigned justification;
            child->GetItemLayout(row, column, column_span, row_span, justification);
            if (row < 0 || column < 0) continue;
            const int last_row = std::min(row + row_span, rows_);  // both ends clipped to the grid
            const int last_column = std::min(column + column_span, columns_);
            for (int r = row; r < last_row; ++r) {
                for (int c = unpainted.Find(r, std::min<int>(column, columns_)); c < last_column;
                     c = unpainted.Find(r, c + 1)) {
                    cells_[CellAt(r, c)] = position;
                    unpainted.Take(r, c);
                }
            }
        }
    } catch (const std::exception&) {
        // Out of memory for the painting aid: the grid keeps what it held.
    }
}

void KivDBLayoutGrid::ExpandHorizontally(int at, int count) { Expand(true, at, count); }
void KivDBLayoutGrid::ExpandVertically(int at, int count) { Expand(false, at, count); }

// "Along" is the direction that grows (columns for a horizontal insertion),
// "across" the other one. A grid with nothing across becomes one line of
// count cells.
void KivDBLayoutGrid::Expand(bool horizontal, int at, int count) {
    const int along = horizontal ? columns_ : rows_;
    const int across = horizontal ? rows_ : columns_;
    if (count < 1 || at < 0 || at > along) return;
    const int new_across = across == 0 ? 1 : across;
    const long long wide = across == 0 ? count : static_cast<long long>(along) + count;
    if (wide > INT_MAX || !SizeFits(wide, new_across)) return;
    const int new_along = static_cast<int>(wide);
    const int new_rows = horizontal ? new_across : new_along;
    const int new_columns = horizontal ? new_along : new_across;
    try {
        std::vector<int> cells(CellCount(new_rows, new_columns), 0);
        auto old_cell = [&](int a, int b) {
            return horizontal ? cells_[CellAt(b, a)] : cells_[CellAt(a, b)];
        };
        auto new_cell = [&](int a, int b) -> int& {
            return horizontal ? cells[CellCount(b, new_columns) + static_cast<std::size_t>(a)]
                              : cells[CellCount(a, new_columns) + static_cast<std::size_t>(b)];
        };
        if (across > 0) {
            for (int b = 0; b < across; ++b) {
                const bool inner = at > 0 && at < along;
                const int stretch = inner && old_cell(at - 1, b) == old_cell(at, b) ? old_cell(at, b) : 0;
                for (int a = 0; a < new_along; ++a)
                    new_cell(a, b) = a < at ? old_cell(a, b) : a < at + count ? stretch : old_cell(a - count, b);
            }
        }
        std::vector<int> along_flags, across_flags;
        if (container_) {
            Flags old(*container_, columns_, rows_);
            const std::vector<int>& old_along = horizontal ? old.columns : old.rows;
            const std::vector<int>& old_across = horizontal ? old.rows : old.columns;
            along_flags.resize(static_cast<std::size_t>(new_along));
            for (int a = 0; a < new_along; ++a)
                along_flags[static_cast<std::size_t>(a)] =
                    a < at ? FlagAt(old_along, a) : a < at + count ? 0 : FlagAt(old_along, a - count);
            across_flags.resize(static_cast<std::size_t>(new_across));
            for (int b = 0; b < new_across; ++b) across_flags[static_cast<std::size_t>(b)] = FlagAt(old_across, b);
            if (new_along == count) across_flags[0] = 0;
        }
        cells_.swap(cells);
        rows_ = new_rows;
        columns_ = new_columns;
        if (container_) {
            if (horizontal)
                Store(*container_, columns_, rows_, std::move(along_flags), std::move(across_flags));
            else
                Store(*container_, columns_, rows_, std::move(across_flags), std::move(along_flags));
        }
    } catch (const std::exception&) {
        // Out of memory: the grid is left as it was.
    }
}

// A row (column) marks no boundary when it is empty, or when every child in
// it also occupies the last kept row (column) before it, or the one after
// it. Each row and column is compared with two neighbours only, so the
// whole clean is linear in the number of cells. Everything is allocated
// before the first cell moves, so running out of memory leaves the grid
// as it was.
void KivDBLayoutGrid::Clean() {
    const int rows = rows_;
    const int columns = columns_;
    try {
        std::vector<int> work(cells_);
        std::vector<int> old_column_flags, old_row_flags;
        if (container_) {
            Flags old(*container_, columns, rows);
            old_column_flags = std::move(old.columns);
            old_row_flags = std::move(old.rows);
        }
        std::vector<int> row_flags, column_flags, kept_columns;
        row_flags.reserve(static_cast<std::size_t>(rows));
        column_flags.reserve(static_cast<std::size_t>(columns));
        kept_columns.reserve(static_cast<std::size_t>(columns));

        auto cell = [&](int r, int c) -> int& { return work[CellCount(r, columns) + static_cast<std::size_t>(c)]; };
        auto row = [&](int r) { return [&cell, r](int c) { return cell(r, c); }; };
        auto column = [&](int c) { return [&cell, c](int r) { return cell(r, c); }; };
        auto nothing = [](int) { return 0; };
        // Every nonzero cell of the line equals the other line's cell at the
        // same place; against nothing, the line is empty.
        auto continues = [](int length, auto line, auto other) {
            for (int i = 0; i < length; ++i)
                if (line(i) != 0 && line(i) != other(i)) return false;
            return true;
        };

        // Rows: kept rows move up in place; row r + 1 is still unmoved when
        // row r is examined.
        int removed = 0;
        for (int r = 0; r < rows; ++r) {
            const int last_kept = r - removed - 1;
            const bool drop = continues(columns, row(r), nothing) ||
                              (last_kept >= 0 && continues(columns, row(r), row(last_kept))) ||
                              (r + 1 < rows && continues(columns, row(r), row(r + 1)));
            if (drop) {
                ++removed;
                continue;
            }
            if (removed > 0)
                for (int c = 0; c < columns; ++c) cell(r - removed, c) = cell(r, c);
            row_flags.push_back(FlagAt(old_row_flags, r));
        }
        const int kept_rows = rows - removed;

        // Columns: chosen on the kept rows, moved afterwards.
        for (int c = 0; c < columns; ++c) {
            const bool drop = continues(kept_rows, column(c), nothing) ||
                              (!kept_columns.empty() && continues(kept_rows, column(c), column(kept_columns.back()))) ||
                              (c + 1 < columns && continues(kept_rows, column(c), column(c + 1)));
            if (drop) continue;
            kept_columns.push_back(c);
            column_flags.push_back(FlagAt(old_column_flags, c));
        }
        const int new_columns = static_cast<int>(kept_columns.size());

        // Rewritten in place with the new row length: a cell only ever moves
        // towards the front, past cells already read.
        for (int r = 0; r < kept_rows; ++r)
            for (int j = 0; j < new_columns; ++j)
                work[CellCount(r, new_columns) + static_cast<std::size_t>(j)] =
                    cell(r, kept_columns[static_cast<std::size_t>(j)]);
        work.resize(CellCount(kept_rows, new_columns));
        cells_.swap(work);
        rows_ = kept_rows;
        columns_ = new_columns;
        if (container_) Store(*container_, columns_, rows_, std::move(column_flags), std::move(row_flags));
    } catch (const std::exception&) {
        // Out of memory: the grid is left as it was.
    }
}
