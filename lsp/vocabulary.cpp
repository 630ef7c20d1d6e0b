#include "lsp/vocabulary.h"

#include "model/kinds.h"
#include "reader/statement_keys.h"

namespace kivdb_lsp {

namespace {

constexpr int kBlackBox = 19;  // written by the generator, never read back

struct GroupName {
    KivKindGroup group;
    const char* name;
};
constexpr GroupName kGroupNames[] = {
    {KivKindGroup::Window, "window"},   {KivKindGroup::Container, "container"},
    {KivKindGroup::Bar, "bar"},         {KivKindGroup::Menu, "menu"},
    {KivKindGroup::Control, "control"}, {KivKindGroup::PassiveControl, "passive control"},
    {KivKindGroup::MenuItem, "menu item"},
};

}  // namespace

std::vector<TypeKeyword> TypeKeywords() {
    std::vector<TypeKeyword> keywords;
    for (int i = 0; i < KindCount(); ++i)
        if (AllKinds()[i].code != kBlackBox) keywords.push_back({AllKinds()[i].class_name, AllKinds()[i].code});
    return keywords;
}

std::vector<std::string> StatementKeys(int kind) {
    std::vector<std::string> keys;
    for (int i = 0; const char* key = KivDBStatementKeyAt(kind, i); ++i) keys.push_back(key);
    return keys;
}

std::vector<KivStyleName> StyleNames(int kind) {
    std::vector<KivStyleName> names;
    auto add = [&](const KivStyleName* list, int count) {
        for (int i = 0; i < count; ++i) {
            bool known = false;
            for (const KivStyleName& n : names) known = known || std::string_view(n.name) == list[i].name;
            if (!known) names.push_back(list[i]);
        }
    };
    int count = 0;
    const KivStyleName* list = WrittenStyleNames(kind, count);
    add(list, count);
    list = ReadOnlyStyleNames(kind, count);
    add(list, count);
    list = CommonStyleNames(count);
    add(list, count);
    return names;
}

std::vector<std::pair<std::string, int>> JustificationNames() {
    // Each of these values has exactly one name: the side bits, all four
    // sides, the size field's three values, and all of them together.
    constexpr int kValues[] = {2, 4, 8, 16, 30, 32, 64, 96, 126};
    std::vector<std::pair<std::string, int>> names;
    for (int value : kValues) names.emplace_back(CastJustification(value).CastToCharPtr(), value);
    return names;
}

std::uint64_t StyleOfText(int kind, std::string_view list) {
    std::vector<KivStyleName> names = StyleNames(kind);
    std::uint64_t style = 0;
    while (!list.empty()) {
        std::size_t bar = list.find('|');
        std::string_view word = list.substr(0, bar);
        while (!word.empty() && static_cast<unsigned char>(word.front()) <= ' ') word.remove_prefix(1);
        while (!word.empty() && static_cast<unsigned char>(word.back()) <= ' ') word.remove_suffix(1);
        for (const KivStyleName& name : names)
            if (word == name.name) style |= name.value;
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
    return style;
}

std::vector<KivStyleName> StyleBitNames(int kind, std::uint64_t style) {
    // The kind's own names come first: a bit other kinds name otherwise
    // is named once, as this kind names it.
    std::vector<KivStyleName> set;
    std::uint64_t named = 0;
    for (const KivStyleName& name : StyleNames(kind)) {
        if (name.value == 0 || (style & name.value) != name.value || (named & name.value) == name.value) continue;
        set.push_back(name);
        named |= name.value;
    }
    return set;
}

std::string KindDescription(int kind) {
    const KivKindInfo* info = FindKind(kind);
    if (!info) return "unknown kind";
    std::string group;
    for (const GroupName& g : kGroupNames)
        if (g.group == info->group) group = g.name;
    return std::string(info->class_name) + " (kind " + std::to_string(kind) + ", " + group + ")";
}

}  // namespace kivdb_lsp
