// The columns of a multi-column list: counts and titles, hidden columns,
// column text widths.
#include <vector>

#include "generator/generator_private.h"
#include "model/component_node.h"

namespace {

std::size_t Room(int count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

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
            emit.Line(" %sColumnTitle%d = \"%s\";\n",
                      {emit.ResourceName(), static_cast<int>(i + 1), titles[i].View()});
        return;
    }
    if (emit.save()) {
        emit.Line("  CC = %d;\n", {count});
        emit.Line("  VCC = %d;\n", {list->GetVisibleColumnCount()});
        return;
    }
    emit.Line(" KivUnicodeString %sTitles [ %d ];\n", {name, count});
    std::string key;
    for (int i = 0; i < count; ++i) {
        key.assign(emit.ResourceName()).append("ColumnTitle").append(std::to_string(i + 1));
        emit.Line(" %sTitles[%d] = KivMsgCatalog::BuildMessage(\"%s\", \"%s\");\n",
                  {name, i, emit.dialog_name(), std::string_view(key)});
    }
    emit.Line(" %sSetColumnTitles(%d, %sTitles);\n", {emit.CallPrefix(view.node), count, name});
    emit.Line(" %sSetVisibleColumnCount( %d );\n", {emit.CallPrefix(view.node), list->GetVisibleColumnCount()});
}

void KivDBGenerateMultiColumnVisibility(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* list = view.component;
    std::vector<int> shown(Room(list->GetColumnCount()), 1);
    list->GetColumnVisibility(shown.data());
    const KivString name_text = list->GetName();
    const std::string_view name = name_text.View();
    bool first = true;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != 0) continue;
        const int column = static_cast<int>(i);
        if (emit.code())
            emit.Line(" _%s->SetColumnVisibility (%d, KivDlgHide);\n", {name, column});
        else
            emit.Line(first ? "  COLVIS = { %d" : ", %d", {column});
        first = false;
    }
    if (emit.save() && !first) emit.Line(" };\n", {});
}

void KivDBGenerateMultiColumnTextWidth(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* list = view.component;
    std::vector<int> widths(Room(list->GetColumnCount()), 0);
    list->GetColumnTextWidths(widths.data());
    const KivString name_text = list->GetName();
    const std::string_view name = name_text.View();
    bool first = true;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (widths[i] <= 0) continue;
        const int column = static_cast<int>(i);
        if (emit.code())
            emit.Line(" _%s->SetColumnTextWidth (%d, %d);\n", {name, column, widths[i]});
        else
            emit.Line(first ? "  COLWTH = { %d, %d" : ", %d, %d", {column, widths[i]});
        first = false;
    }
    if (emit.save() && !first) emit.Line(" };\n", {});
}
