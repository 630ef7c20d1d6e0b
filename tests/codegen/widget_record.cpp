#include "tests/codegen/widget_record.h"

#include <cstdio>
#include <map>
#include <utility>

#include "model/dialog_node.h"

namespace kivcodegen {

namespace {

std::map<std::string, int> KindsByName(const KivDBDialog& tree) {
    std::map<std::string, int> kinds;
    std::vector<const KivDBDialog*> pending{&tree};
    while (!pending.empty()) {
        const KivDBDialog* node = pending.back();
        pending.pop_back();
        kinds[node->GetName().CastToCharPtr()] = node->GetKind();
        for (int i = 1; i <= node->GetChildCount(); ++i)
            if (const KivDBDialog* child = node->GetChild(i)) pending.push_back(child);
    }
    return kinds;
}

std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::vector<const WidgetRecord*> Kept(const std::vector<WidgetRecord>& records) {
    std::vector<const WidgetRecord*> kept;
    for (const WidgetRecord& r : records)
        if (!r.dropped) kept.push_back(&r);
    return kept;
}

std::string Calls(const WidgetRecord& r) {
    std::string text;
    for (const KivDlgCall& call : r.calls) text += (text.empty() ? "" : "; ") + call.Text();
    return text;
}

}  // namespace

std::vector<WidgetRecord> Record(const KivDialog& widget, const KivDBDialog& tree) {
    const std::map<std::string, int> kinds = KindsByName(tree);
    std::vector<WidgetRecord> records;
    std::vector<std::pair<const KivDialog*, std::string>> pending{{&widget, ""}};
    while (!pending.empty()) {
        auto [w, parent] = pending.back();
        pending.pop_back();
        WidgetRecord r;
        r.class_name = w->IsA();
        r.name = w->GetName().CastToCharPtr();
        r.parent = parent;
        r.style = w->GetStyle();
        auto kind = kinds.find(r.name);
        r.kind = kind == kinds.end() ? 0 : kind->second;
        r.root = w == &widget;
        r.calls = w->GetCalls();
        for (int i = w->GetChildCount(); i >= 1; --i) pending.push_back({w->GetChild(i), r.name});
        records.push_back(std::move(r));
    }
    return records;
}

std::string FirstDifference(const std::vector<WidgetRecord>& generated, const std::vector<WidgetRecord>& built) {
    const auto g = Kept(generated), b = Kept(built);
    for (std::size_t i = 0; i < g.size() || i < b.size(); ++i) {
        if (i == g.size()) return "the builder has a further widget \"" + b[i]->name + "\"";
        if (i == b.size()) return "the generated code has a further widget \"" + g[i]->name + "\"";
        const WidgetRecord& x = *g[i];
        const WidgetRecord& y = *b[i];
        const std::string widget = "widget \"" + y.name + "\" (" + y.class_name + "): ";
        if (x.name != y.name) return "widget " + std::to_string(i + 1) + ": generated \"" + x.name + "\", builder \"" + y.name + "\"";
        if (x.class_name != y.class_name) return widget + "generated class " + x.class_name;
        if (x.parent != y.parent) return widget + "generated parent \"" + x.parent + "\", builder \"" + y.parent + "\"";
        if (x.style != y.style) return widget + "generated style " + Hex(x.style) + ", builder " + Hex(y.style);
        for (std::size_t c = 0; c < x.calls.size() || c < y.calls.size(); ++c) {
            const std::string shown = c < x.calls.size() ? x.calls[c].Text() : "(none)";
            const std::string wanted = c < y.calls.size() ? y.calls[c].Text() : "(none)";
            if (shown != wanted)
                return widget + "call " + std::to_string(c + 1) + ": generated " + shown + ", builder " + wanted +
                       "\n  generated: " + Calls(x) + "\n  builder:   " + Calls(y);
        }
    }
    return {};
}

}  // namespace kivcodegen
