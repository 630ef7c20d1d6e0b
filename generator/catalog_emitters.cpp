// Catalog texts and icon names, each line under the node's key prefix.
#include <string>

#include "model/conversions.h"
#include "generator/generator_private.h"
#include "model/container_node.h"

namespace {

// Help texts are written on one catalog line; titles keep their line feeds.
enum class LineFeeds { Kept, Escaped };

void EmitEntry(KivDBEmit& emit, const char* key, std::string_view text, LineFeeds feeds = LineFeeds::Kept) {
    if (text.empty()) return;
    if (feeds == LineFeeds::Kept || text.find('\n') == std::string_view::npos) {
        emit.Line<"%s%s = \"%s\";\n">(emit.ResourceName(), key, text);
        return;
    }
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n')
            escaped.append("\\n");
        else
            escaped.push_back(c);
    }
    emit.Line<"%s%s = \"%s\";\n">(emit.ResourceName(), key, std::string_view(escaped));
}

using ContainerText = KivUnicodeString (KivDBContainer::*)() const;
struct ContainerEntry {
    const char* key;
    ContainerText get;
};

constexpr ContainerEntry kButtonTitles[] = {
    {"BOK", &KivDBContainer::GetOKTitle},         {"BApply", &KivDBContainer::GetAPPLYTitle},
    {"BCancel", &KivDBContainer::GetCANCELTitle}, {"BHelp", &KivDBContainer::GetHELPTitle},
    {"BFilter", &KivDBContainer::GetBFilter},
};
constexpr ContainerEntry kFileLabels[] = {
    {"FilterLabel", &KivDBContainer::GetFilterLabel},
    {"DirectoriesLabel", &KivDBContainer::GetDirectoriesLabel},
    {"FilesLabel", &KivDBContainer::GetFilesLabel},
    {"SelectionLabel", &KivDBContainer::GetSelectionLabel},
};

template <std::size_t N>
void EmitContainerEntries(KivDBEmit& emit, const KivDBNodeView& view, const ContainerEntry (&entries)[N]) {
    for (const ContainerEntry& e : entries) EmitEntry(emit, e.key, (view.container->*e.get)().View());
}

}  // namespace

void KivDBGenerateTitle(KivDBEmit& e, const KivDBNodeView& v) { EmitEntry(e, "Title", v.node->GetTitle().View()); }
void KivDBGenerateMnemonic(KivDBEmit& e, const KivDBNodeView& v) {
    EmitEntry(e, "Mnemonic", v.node->GetMnemonic().View());
}
void KivDBGenerateAccelerator(KivDBEmit& e, const KivDBNodeView& v) {
    EmitEntry(e, "Accelerator", v.node->GetAccelerator().View());
}
void KivDBGenerateHelp(KivDBEmit& e, const KivDBNodeView& v) {
    EmitEntry(e, "Help", v.node->GetHelp().View(), LineFeeds::Escaped);
}
void KivDBGenerateShortHelp(KivDBEmit& e, const KivDBNodeView& v) {
    EmitEntry(e, "ShortHelp", v.node->GetShortHelp().View(), LineFeeds::Escaped);
}
void KivDBGenerateLongHelp(KivDBEmit& e, const KivDBNodeView& v) {
    EmitEntry(e, "LongHelp", v.node->GetLongHelp().View(), LineFeeds::Escaped);
}
void KivDBGenerateBtnTitles(KivDBEmit& e, const KivDBNodeView& v) { EmitContainerEntries(e, v, kButtonTitles); }
void KivDBGenerateBtnLabels(KivDBEmit& e, const KivDBNodeView& v) { EmitContainerEntries(e, v, kFileLabels); }

void KivDBGenerateIconNames(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBDialog* node = view.node;
    EmitEntry(emit, "Icon", node->GetIconName().View());
    EmitEntry(emit, "IconSel", node->GetIconSelName().View());
    EmitEntry(emit, "IconFocus", node->GetIconFocusName().View());
    EmitEntry(emit, "IconDisabled", node->GetIconDisabledName().View());
    const int type = node->GetIconType();
    if (type == 0) return;
    emit.Line<"%sIconType = \"%s\";\n">(emit.ResourceName(), IconTypeName(type));
}
