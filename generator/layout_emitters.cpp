// A node's place in its parent's grid and the rows and columns of a
// container's own grid that stretch.
#include <algorithm>
#include <vector>

#include "generator/generator_private.h"
#include "model/container_node.h"
#include "model/conversions.h"

namespace {

std::vector<int> Flags(int count) { return std::vector<int>(static_cast<std::size_t>(std::max(count, 0)), 0); }

template <KivDBFormatText Format>
void EmitCodeFlags(KivDBEmit& emit, const KivDBDialog* node, const std::vector<int>& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 0) emit.Line<Format>(emit.CallPrefix(node), static_cast<int>(i));
}

// "  ROWRES = { 0, 2 };" for the rows 0 and 2.
template <KivDBFormatText Head>
void EmitSavedFlags(KivDBEmit& emit, const std::vector<int>& flags) {
    std::vector<int> set;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 0) set.push_back(static_cast<int>(i));
    if (set.empty()) return;
    emit.Line<Head>();
    for (std::size_t i = 0; i + 1 < set.size(); ++i) emit.Line<"%d, ">(set[i]);
    emit.Line<"%d };\n">(set.back());
}

}  // namespace

void KivDBManageComponentLayout(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBDialog* node = view.node;
    if (node->GetParent() == nullptr) return;
    short row = 0, column = 0, column_span = 0, row_span = 0;
    unsigned justification = 0;
    node->GetItemLayout(row, column, column_span, row_span, justification);
    if (column_span == 0 || row_span == 0) return;
    const std::string_view sides = emit.Justification(justification);
    if (emit.code())
        emit.Line<"_%s -> SetGridConstraints(%d, %d, %d, %d, %s);\n">(node->GetName().View(), row, column,
                                                                     column_span, row_span, sides);
    else
        emit.Line<"  GRID = { %d, %d, %d, %d, %s };\n">(row, column, column_span, row_span, sides);
}

std::string_view KivDBEmit::Justification(unsigned bits) {
    if (const std::string* kept = sides_.Find(bits)) return *kept;
    return sides_.Keep(bits) = CastJustification(static_cast<int>(bits)).View();
}

void KivDBManageContainerLayout(KivDBEmit& emit, const KivDBNodeView& view) {
    KivDBManageComponentLayout(emit, view);
    const KivDBContainer* container = view.container;
    if (container == nullptr) return;
    int columns = 0, rows = 0;
    container->GetLayout(columns, rows);
    if (columns == 0 || rows == 0) return;
    std::vector<int> column_flags = Flags(columns), row_flags = Flags(rows);
    container->GetResizeability(column_flags.data(), row_flags.data());
    if (emit.code()) {
        EmitCodeFlags<" %sSetGridRowResizable(%d,1);\n">(emit, view.node, row_flags);
        EmitCodeFlags<" %sSetGridColumnResizable(%d,1);\n">(emit, view.node, column_flags);
    } else {
        EmitSavedFlags<"  ROWRES = { ">(emit, row_flags);
        EmitSavedFlags<"  COLRES = { ">(emit, column_flags);
    }
}
