// The layout grid driven by a fuzzed sequence of operations on a fuzzed
// container: indexes, insertion points and counts are drawn around and
// beyond the grid's edges, and the children's placements may reach past
// it. The grid must never touch a cell outside itself, and the container
// must keep one stretch flag per column and row and, after an insertion,
// Clean or the hand-over, the grid's size.
#pragma once

#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "layout/layout_grid.h"
#include "model/component_node.h"
#include "model/container_node.h"
#include "model/kinds.h"

namespace kivfuzz {

// Kind codes a fuzzer may pick: every kind, plus codes that name none.
inline int PickKind(FuzzInput& in) {
    const int count = KindCount();
    const int pick = in.Range(0, count + 3);
    if (pick < count) return AllKinds()[pick].code;
    static constexpr int kStrange[] = {0, 5, 100, -7};
    return kStrange[pick - count];
}

// A container of a fuzzed kind and size with up to 12 fuzzed children.
inline KivDBContainer* MakeFuzzedContainer(FuzzInput& in) {
    auto* container = new KivDBContainer();
    container->SetKind(in.Byte() % 2 ? 2 : PickKind(in));
    const int columns = in.Range(-1, 8);
    const int rows = in.Range(-1, 8);
    container->SetLayout(columns, rows);
    const int children = in.Range(0, 12);
    for (int i = 0; i < children; ++i) {
        const int kind = PickKind(in);
        KivDBDialog* child = IsDLGContainer(kind) ? static_cast<KivDBDialog*>(new KivDBContainer())
                                                  : static_cast<KivDBDialog*>(new KivDBComponent());
        child->SetKind(kind);
        const short row = in.AnyShort(), column = in.AnyShort();
        const short column_span = in.AnyShort(), row_span = in.AnyShort();
        child->SetItemLayout(row, column, column_span, row_span, in.U32());
        container->AddChild(child);
        child->SetParent(container);
    }
    return container;
}

// Flags as many as the container's grid has now.
inline void ReadFlags(KivDBContainer& container, std::vector<int>& columns, std::vector<int>& rows) {
    int column_count = 0, row_count = 0;
    container.GetLayout(column_count, row_count);
    columns.assign(column_count > 0 ? column_count : 0, -1);
    rows.assign(row_count > 0 ? row_count : 0, -1);
    container.GetResizeability(columns.data(), rows.data());
}

inline void CheckSameSize(const KivDBContainer& container, const KivDBLayoutGrid& grid, const char* when) {
    int columns = 0, rows = 0;
    container.GetLayout(columns, rows);
    Check(columns == grid.GetColumnCount() && rows == grid.GetRowCount(),
          "the container's grid size differs from the grid's", when);
}

inline int FuzzLayout(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    KivDBContainer* container = MakeFuzzedContainer(in);
    const int first_rows = in.Range(0, 8);
    const int first_columns = in.Range(0, 8);
    auto grid = std::make_unique<KivDBLayoutGrid>(first_rows, first_columns);
    std::vector<int> column_flags, row_flags;

    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        const int rows = grid->GetRowCount(), columns = grid->GetColumnCount();
        Check(rows >= 0 && columns >= 0, "negative grid size");
        // Keep the grid small enough that a run stays fast.
        const bool may_grow = rows * columns < 4096;
        // Arguments are drawn before the call, in a fixed order, so that an
        // input means the same program whatever the compiler.
        const int op = in.Byte() % 12;
        const int a = in.Range(-2, (op == 2 || op == 4 || op == 5 ? columns : rows) + 2);
        const int b = in.Range(-1, 14);
        switch (op) {
        case 0: grid->Fill(container); break;
        case 1: grid->Fill(nullptr); break;
        case 2:
        case 3:
            if (!may_grow) break;
            if (op == 2) grid->ExpandHorizontally(a, b % 8 - 1);
            else grid->ExpandVertically(a, b % 8 - 1);
            // An insertion that took place hands the new size to the container.
            if (grid->GetContainer() && (grid->GetRowCount() != rows || grid->GetColumnCount() != columns))
                CheckSameSize(*grid->GetContainer(), *grid, "after an insertion");
            break;
        case 4:
            grid->SetValue(b % (rows + 3) - 1, a, in.Range(-1, 14));
            break;
        case 5: {
            const int row = b % (rows + 3) - 1;
            const int value = grid->GetValue(row, a);
            if (row < 0 || row >= rows || a < 0 || a >= columns) Check(value == 0, "a cell outside the grid is not 0");
            break;
        }
        case 6:
            grid->Clean();
            if (grid->GetContainer()) CheckSameSize(*grid->GetContainer(), *grid, "after Clean");
            break;
        case 7: {
            const KivDBLayoutGrid copy(*grid);
            Check(copy == *grid, "a copy of a grid is not equal to it");
            Check(copy.GetContainer() == nullptr, "a copied grid is tied to a container");
            break;
        }
        case 8: {
            auto other = std::make_unique<KivDBLayoutGrid>(a % 5, b % 5);
            *other = *grid;
            Check(*other == *grid, "an assigned grid is not equal to its source");
            grid = std::move(other);
            break;
        }
        case 9:
            if (in.Byte() % 8 == 0) {
                container->SetLayoutFromGrid(nullptr);
            } else {
                container->SetLayoutFromGrid(grid.get());
                CheckSameSize(*container, *grid, "after the hand-over");
            }
            break;
        case 10:
            // The container's grid size may drift from the grid's.
            container->SetLayout(a % 11, b % 11);
            break;
        case 11:
            ReadFlags(*container, column_flags, row_flags);
            for (int& flag : column_flags) flag = in.Byte() & 1;
            for (int& flag : row_flags) flag = in.Byte() & 1;
            container->SetResizeability(column_flags.data(), row_flags.data());
            break;
        }
    }
    // Read every cell and every flag once, so that a stale size shows.
    for (int r = 0; r < grid->GetRowCount(); ++r)
        for (int c = 0; c < grid->GetColumnCount(); ++c) (void)grid->GetValue(r, c);
    ReadFlags(*container, column_flags, row_flags);
    grid.reset();
    container->Release();
    return 0;
}

}  // namespace kivfuzz
