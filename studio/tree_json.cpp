#include "studio/tree_json.h"

#include <string_view>
#include <vector>

#include "host/style_captions.h"
#include "model/container_node.h"
#include "model/conversions.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "studio/operations.h"
#include "studio/properties.h"

using nlohmann::json;

namespace kivdb_studio {

namespace {

const char* GroupName(KivKindGroup group) {
    switch (group) {
        case KivKindGroup::Window: return "window";
        case KivKindGroup::Container: return "container";
        case KivKindGroup::Bar: return "bar";
        case KivKindGroup::Menu: return "menu";
        case KivKindGroup::Control: return "control";
        case KivKindGroup::PassiveControl: return "passive";
        case KivKindGroup::MenuItem: return "item";
    }
    return "";
}

}  // namespace

json NodeJson(const KivDBDialog& node) {
    short row, column, column_span, row_span;
    unsigned justification;
    node.GetItemLayout(row, column, column_span, row_span, justification);
    int kind = node.GetKind();
    json props = json::object();
    for (const Property& property : Properties())
        if (HasProperty(property, node)) props[property.key] = property.get(node);
    json style_names = json::array();
    int count = 0;
    const KivStyleName* names = WrittenStyleNames(kind, count);
    for (int i = 0; i < count; ++i)
        if (names[i].value != 0) style_names.push_back(names[i].name);
    json out = {{"name", TextValue(node.GetName().View())},
                {"kind", kind},
                {"class", GetDLGString(kind).CastToCharPtr()},
                {"layout", {row, column, column_span, row_span, justification}},
                {"props", std::move(props)},
                {"style_names", std::move(style_names)}};
    if (dynamic_cast<const KivDBContainer*>(&node)) {
        int columns = 0, rows = 0;
        GridExtent(node, columns, rows);
        out["grid"] = {columns, rows};
        json accepts = json::array();
        for (int i = 0; i < KindCount(); ++i) {
            int code = AllKinds()[i].code;
            if (CanBeAdded(code) && node.CanHaveSuchAChild(code)) accepts.push_back(code);
        }
        out["accepts"] = std::move(accepts);
    }
    return out;
}

namespace {

// The styles a kind writes, each by its constant's name and its words.
json StylesJson(int kind) {
    json styles = json::array();
    int count = 0;
    const KivStyleName* names = WrittenStyleNames(kind, count);
    for (int i = 0; i < count; ++i) {
        if (names[i].value == 0) continue;
        const char* words = "";
        for (const KivDlgStyleCaption& caption : kKivDlgStyleCaptions)
            if (caption.value == names[i].value && std::string_view(caption.name) == names[i].name) words = caption.words;
        styles.push_back({{"name", names[i].name}, {"words", words}});
    }
    return styles;
}

}  // namespace

json TreeJson(const KivDBDialog& root) {
    json nodes = json::array();
    struct Item { const KivDBDialog* node; int parent; };
    std::vector<Item> stack{{&root, -1}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        int index = static_cast<int>(nodes.size());
        nodes.push_back(NodeJson(*item.node));
        nodes.back()["parent"] = item.parent;
        for (int i = item.node->GetChildCount(); i >= 1; --i)
            if (const KivDBDialog* child = item.node->GetChild(i)) stack.push_back({child, index});
    }
    return nodes;
}

json KindsJson() {
    json kinds = json::array();
    for (int i = 0; i < KindCount(); ++i) {
        const KivKindInfo& info = AllKinds()[i];
        kinds.push_back({{"code", info.code},
                         {"class", info.class_name},
                         {"icon", info.icon_name},
                         {"group", GroupName(info.group)},
                         {"container", IsDLGContainer(info.code) == 1},
                         {"addable", CanBeAdded(info.code)},
                         {"styles", StylesJson(info.code)}});
    }
    return kinds;
}

}  // namespace kivdb_studio
