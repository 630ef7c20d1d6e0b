// A designer's grid of cells for one container. Each cell holds 0 (empty) or
// the 1-based position of the container's child that occupies it.
//
// Cells outside the grid are never read or written:
// - GetValue outside the grid answers 0; SetValue outside the grid is ignored.
// - ExpandHorizontally / ExpandVertically with an insertion point outside
//   0..count, a count below 1, or a size that cannot be held are ignored.
// - Fill clips every child's area to the grid.
// - A negative size given to the constructor counts as 0.
//
// While the grid is tied to a container (by Fill), the insertions and Clean
// keep the container's grid size and stretch flags in step with the grid.
// The container's flags are read into arrays large enough for both the
// container's grid size and the grid's, so a container whose size differs
// from the grid's is handled safely (missing flags read as 0).
//
// Fill, Clean and the hand-over to the container are linear in the number
// of cells (plus, for Fill, the number of children and the rows they span).
#pragma once

#include <vector>

class KivDBContainer;

class KivDBLayoutGrid {
public:
    KivDBLayoutGrid(int rows, int columns);
    KivDBLayoutGrid(const KivDBLayoutGrid& other);  // not tied to a container
    KivDBLayoutGrid& operator=(const KivDBLayoutGrid& other);  // takes the container too
    ~KivDBLayoutGrid();

    // 1 for the same size and cells; the containers are not compared.
    int operator==(const KivDBLayoutGrid& other) const;

    int GetRowCount() const { return rows_; }
    int GetColumnCount() const { return columns_; }
    KivDBContainer* GetContainer() const { return container_; }

    int GetValue(int row, int column) const { return Inside(row, column) ? cells_[CellAt(row, column)] : 0; }
    void SetValue(int row, int column, int value);

    // Writes each layout child's position into the cells of its area; a
    // child with a negative row or column is skipped, the later of two
    // overlapping children wins, and uncovered cells keep their value.
    void Fill(KivDBContainer* container);
    // Inserts count empty columns before column at (rows before row at). A
    // child that straddles an inner insertion point stretches across it.
    void ExpandHorizontally(int at, int count);
    void ExpandVertically(int at, int count);
    // Removes every row, then every column, that marks no boundary of a child.
    void Clean();

private:
    bool Inside(int row, int column) const { return row >= 0 && row < rows_ && column >= 0 && column < columns_; }
    // Where a cell inside the grid lies in cells_.
    std::size_t CellAt(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }
    void Expand(bool columns, int at, int count);

    std::vector<int> cells_;  // row by row
    int rows_ = 0;
    int columns_ = 0;
    KivDBContainer* container_ = nullptr;
};
