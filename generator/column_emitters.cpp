// The columns of a multi-column list: counts and titles, hidden columns,
// column text widths.
#include <vector>

#include "generator/generator_private.h"
#include "model/component_node.h"

namespace {

std::size_t Room(int count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

// The columns whose value is set: one code line each (with the node's name
// first), or one description line listing them (its head with the first
// column, then the others). Formats take the column and its value, in that
// order.
template <bool (*Set)(int value), KivDBFormatText Code, KivDBFormatText SaveFirst, KivDBFormatText SaveNext>
void EmitColumns(KivDBEmit& emit, const KivDBNodeView& view, const std::vector<int>& values) {
    const KivString name = view.node->GetName();
    bool first = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!Set(values[i])) continue;
        const int column = static_cast<int>(i);
        if (emit.code())
            emit.Line<Code>(name.View(), column, values[i]);
        else if (first)
            emit.Line<SaveFirst>(column, values[i]);
        else
            emit.Line<SaveNext>(column, values[i]);
        first = false;
    }
    if (emit.save() && !first) emit.Line<" };\n">();
}

bool Hidden(int shown) { return shown == 0; }
bool Sized(int width) { return width > 0; }

}  // namespace

void KivDBGenerateMultiColumnTitles(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* list = view.component;
    const int count = list->GetColumnCount();
    const KivString name_text = list->GetName();
    const std::string_view name = name_text.View();
    emit.SetResourceNode(view.node);
    if (emit.mode() == KivDBMode::NLS) {
        std::vector<KivUnicodeString> titles(Room(count));
        list->GetColumnTitles(titles.data());
        for (std::size_t i = 0; i < titles.size(); ++i)
            emit.Line<" %sColumnTitle%d = \"%s\";\n">(emit.ResourceName(), static_cast<int>(i + 1), titles[i].View());
        return;
    }
    if (emit.save()) {
        emit.Line<"  CC = %d;\n">(count);
        emit.Line<"  VCC = %d;\n">(list->GetVisibleColumnCount());
        return;
    }
    emit.Line<" KivUnicodeString %sTitles [ %d ];\n">(name, count);
    std::string key;
    for (int i = 0; i < count; ++i) {
        key.assign(emit.ResourceName()).append("ColumnTitle").append(std::to_string(i + 1));
        emit.Line<" %sTitles[%d] = KivMsgCatalog::BuildMessage(\"%s\", \"%s\");\n">(name, i, emit.dialog_name(),
                                                                                   std::string_view(key));
    }
    emit.Line<" %sSetColumnTitles(%d, %sTitles);\n">(emit.CallPrefix(view.node), count, name);
    emit.Line<" %sSetVisibleColumnCount( %d );\n">(emit.CallPrefix(view.node), list->GetVisibleColumnCount());
}

void KivDBGenerateMultiColumnVisibility(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* list = view.component;
    std::vector<int> shown(Room(list->GetColumnCount()), 1);
    list->GetColumnVisibility(shown.data());
    EmitColumns<Hidden, " _%s->SetColumnVisibility (%d, KivDlgHide);\n", "  COLVIS = { %d", ", %d">(emit, view,
                                                                                                      shown);
}

void KivDBGenerateMultiColumnTextWidth(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* list = view.component;
    std::vector<int> widths(Room(list->GetColumnCount()), 0);
    list->GetColumnTextWidths(widths.data());
    EmitColumns<Sized, " _%s->SetColumnTextWidth (%d, %d);\n", "  COLWTH = { %d, %d", ", %d, %d">(emit, view,
                                                                                                     widths);
}
