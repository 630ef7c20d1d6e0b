// Builds a description tree in code from a few literal lines, for tests that
// must not depend on the reader:
//
//   2 Settings                 kind, name (a root: no parent given)
//     Title Settings           setter name without "Set", then its value
//   15 Frame1 Settings         kind, name, parent's name (given earlier)
//     ItemLayout 1 0 1 1 30
//
// Text values run to the end of the line, with "\n" for a line feed and
// "\\" for a backslash. List values are numbers separated by blanks;
// Resizeability takes the column flags, "/", then the row flags;
// ColumnTitles takes titles separated by "|". Lines starting with "#" and
// blank lines are skipped. Unknown keys or parents are reported through the
// error text and leave the tree as built so far.
#pragma once

#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/component_node.h"
#include "model/container_node.h"
#include "model/kinds.h"
#include "session/tree_ptr.h"

namespace kivtest {

using kivdb_session::ReleaseNode;
using kivdb_session::TreePtr;

namespace detail {

inline std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

inline std::vector<long long> Numbers(const std::string& text) {
    std::vector<long long> values;
    std::istringstream in(text);
    std::string word;
    while (in >> word) values.push_back(std::strtoll(word.c_str(), nullptr, 0));
    return values;
}

inline std::vector<int> Ints(const std::string& text) {
    std::vector<int> out;
    for (long long v : Numbers(text)) out.push_back(static_cast<int>(v));
    return out;
}

// Numbers joined by "|", OR-ed.
inline std::uint64_t Bits(const std::string& text) {
    std::uint64_t bits = 0;
    std::string rest = text;
    for (char& c : rest)
        if (c == '|') c = ' ';
    std::istringstream in(rest);
    std::string word;
    while (in >> word) bits |= std::strtoull(word.c_str(), nullptr, 0);
    return bits;
}

inline int Int(const std::string& text) { return static_cast<int>(std::strtoll(text.c_str(), nullptr, 0)); }
// Read without the locale, so fixtures mean the same under any of them.
inline float Real(const std::string& text) {
    float value = 0.0f;
    const char* begin = text.data();
    while (*begin == ' ') ++begin;
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

using Setter = void (*)(KivDBDialog&, const std::string&);
struct Key {
    const char* name;
    Setter set;
};

inline KivDBContainer& C(KivDBDialog& n) { return static_cast<KivDBContainer&>(n); }
inline KivDBComponent& P(KivDBDialog& n) { return static_cast<KivDBComponent&>(n); }
inline KivUnicodeString U(const std::string& v) { return KivUnicodeString(Unescape(v).c_str()); }
inline KivString S(const std::string& v) { return KivString(Unescape(v).c_str()); }

#define KIVTEST_KEY(Name, ...) \
    Key { Name, [](KivDBDialog& n, const std::string& v) { __VA_ARGS__; } }

inline const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = {
        KIVTEST_KEY("Style", n.SetStyle(Bits(v))),
        KIVTEST_KEY("Title", n.SetTitle(U(v))),
        KIVTEST_KEY("Mnemonic", n.SetMnemonic(U(v))),
        KIVTEST_KEY("Accelerator", n.SetAccelerator(U(v))),
        KIVTEST_KEY("Help", n.SetHelp(U(v))),
        KIVTEST_KEY("ShortHelp", n.SetShortHelp(U(v))),
        KIVTEST_KEY("LongHelp", n.SetLongHelp(U(v))),
        KIVTEST_KEY("IconName", n.SetIconName(S(v))),
        KIVTEST_KEY("IconSelName", n.SetIconSelName(S(v))),
        KIVTEST_KEY("IconFocusName", n.SetIconFocusName(S(v))),
        KIVTEST_KEY("IconDisabledName", n.SetIconDisabledName(S(v))),
        KIVTEST_KEY("IconType", n.SetIconType(Int(v))),
        KIVTEST_KEY("Width", n.SetWidth(Int(v))),
        KIVTEST_KEY("Height", n.SetHeight(Int(v))),
        KIVTEST_KEY("ItemLayout", {
            auto x = Numbers(v);
            x.resize(5, 0);
            n.SetItemLayout(static_cast<short>(x[0]), static_cast<short>(x[1]), static_cast<short>(x[2]),
                            static_cast<short>(x[3]), static_cast<unsigned>(x[4]));
        }),
        KIVTEST_KEY("OKTitle", C(n).SetOKTitle(U(v))),
        KIVTEST_KEY("APPLYTitle", C(n).SetAPPLYTitle(U(v))),
        KIVTEST_KEY("CANCELTitle", C(n).SetCANCELTitle(U(v))),
        KIVTEST_KEY("HELPTitle", C(n).SetHELPTitle(U(v))),
        KIVTEST_KEY("BFilter", C(n).SetBFilter(U(v))),
        KIVTEST_KEY("FilterLabel", C(n).SetFilterLabel(U(v))),
        KIVTEST_KEY("DirectoriesLabel", C(n).SetDirectoriesLabel(U(v))),
        KIVTEST_KEY("FilesLabel", C(n).SetFilesLabel(U(v))),
        KIVTEST_KEY("SelectionLabel", C(n).SetSelectionLabel(U(v))),
        KIVTEST_KEY("Text", C(n).SetText(U(v))),
        KIVTEST_KEY("DefaultButton", C(n).SetDefaultButton(Int(v))),
        KIVTEST_KEY("ActiveTabPage", C(n).SetActiveTabPage(Int(v))),
        KIVTEST_KEY("Layout", {
            auto x = Ints(v);
            x.resize(2, 0);
            C(n).SetLayout(x[0], x[1]);
        }),
        KIVTEST_KEY("Resizeability", {
            const std::size_t slash = v.find('/');
            auto columns = Ints(v.substr(0, slash));
            auto rows = Ints(slash == std::string::npos ? "" : v.substr(slash + 1));
            int c = 0, r = 0;
            C(n).GetLayout(c, r);
            columns.resize(static_cast<std::size_t>(c > 0 ? c : 0) + 1, 0);
            rows.resize(static_cast<std::size_t>(r > 0 ? r : 0) + 1, 0);
            C(n).SetResizeability(columns.data(), rows.data());
        }),
        KIVTEST_KEY("TextHeight", P(n).SetTextHeight(Int(v))),
        KIVTEST_KEY("TextWidth", P(n).SetTextWidth(Int(v))),
        KIVTEST_KEY("MaxCharWidth", P(n).SetMaxCharWidth(Int(v))),
        KIVTEST_KEY("ColumnCount", P(n).SetColumnCount(Int(v))),
        KIVTEST_KEY("VisibleColumnCount", P(n).SetVisibleColumnCount(Int(v))),
        KIVTEST_KEY("VisibleLineCount", P(n).SetVisibleLineCount(Int(v))),
        KIVTEST_KEY("ColumnTitles", {
            std::vector<KivUnicodeString> titles;
            std::string text = v;
            for (std::size_t bar; (bar = text.find('|')) != std::string::npos; text.erase(0, bar + 1))
                titles.push_back(U(text.substr(0, bar)));
            titles.push_back(U(text));
            titles.resize(static_cast<std::size_t>(P(n).GetColumnCount() > 0 ? P(n).GetColumnCount() : 0) + 1);
            P(n).SetColumnTitles(titles.data());
        }),
        KIVTEST_KEY("ColumnVisibility", {
            auto x = Ints(v);
            x.resize(static_cast<std::size_t>(P(n).GetColumnCount() > 0 ? P(n).GetColumnCount() : 0) + 1, 1);
            P(n).SetColumnVisibility(x.data());
        }),
        KIVTEST_KEY("ColumnTextWidths", {
            auto x = Ints(v);
            x.resize(static_cast<std::size_t>(P(n).GetColumnCount() > 0 ? P(n).GetColumnCount() : 0) + 1, 0);
            P(n).SetColumnTextWidths(x.data());
        }),
        KIVTEST_KEY("FloatRangeMin", P(n).SetFloatRangeMin(Real(v))),
        KIVTEST_KEY("FloatRangeMax", P(n).SetFloatRangeMax(Real(v))),
        KIVTEST_KEY("FloatRangeStepCount", P(n).SetFloatRangeStepCount(Real(v))),
        KIVTEST_KEY("IntRangeMin", P(n).SetIntRangeMin(Int(v))),
        KIVTEST_KEY("IntRangeMax", P(n).SetIntRangeMax(Int(v))),
        KIVTEST_KEY("IntRangeStepCount", P(n).SetIntRangeStepCount(Int(v))),
        KIVTEST_KEY("IntRangeStep", P(n).SetIntRangeStep(Int(v))),
        KIVTEST_KEY("BoxSize", P(n).SetBoxSize(Int(v))),
        KIVTEST_KEY("DecimalPoint", P(n).SetDecimalPoint(Int(v))),
        KIVTEST_KEY("ValueFormat", P(n).SetValueFormat(S(v))),
        KIVTEST_KEY("ValMagnitude", P(n).SetValMagnitude(S(v))),
        KIVTEST_KEY("ValUnit", P(n).SetValUnit(S(v))),
        KIVTEST_KEY("ValPrecision", P(n).SetValPrecision(Int(v))),
        KIVTEST_KEY("CustomCode", P(n).SetCustomCode(U(v))),
        KIVTEST_KEY("State", P(n).SetState(static_cast<unsigned long>(std::strtoul(v.c_str(), nullptr, 0)))),
    };
    return keys;
}
#undef KIVTEST_KEY

// Keys that only a container or only a component has.
inline bool IsContainerKey(const std::string& key) {
    static const char* const names[] = {"OKTitle", "APPLYTitle", "CANCELTitle", "HELPTitle", "BFilter",
                                        "FilterLabel", "DirectoriesLabel", "FilesLabel", "SelectionLabel",
                                        "Text", "DefaultButton", "ActiveTabPage", "Layout", "Resizeability"};
    for (const char* n : names)
        if (key == n) return true;
    return false;
}

}  // namespace detail

// The tree of the lines, its first root; `error` tells what was refused.
inline TreePtr BuildTree(const std::string& lines, std::string* error = nullptr) {
    TreePtr root;
    std::map<std::string, KivDBDialog*> by_name;
    KivDBDialog* current = nullptr;
    std::istringstream in(lines);
    std::string line;
    auto refuse = [&](const std::string& why) {
        if (error && error->empty()) *error = why + ": " + line;
    };
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (first == 0) {
            std::istringstream words(line);
            int kind = 0;
            std::string name, parent;
            words >> kind >> name >> parent;
            KivDBDialog* node = IsDLGContainer(kind) ? static_cast<KivDBDialog*>(new KivDBContainer())
                                                     : static_cast<KivDBDialog*>(new KivDBComponent());
            node->SetKind(kind);
            node->SetName(KivString(name.c_str()));
            if (parent.empty()) {
                if (root) {
                    refuse("second root");
                    node->Release();
                    continue;
                }
                root.reset(node);
            } else {
                auto it = by_name.find(parent);
                if (it == by_name.end()) {
                    refuse("unknown parent");
                    node->Release();
                    continue;
                }
                it->second->AddChild(node);
                node->SetParent(it->second);
            }
            by_name[name] = node;
            current = node;
            continue;
        }
        const std::size_t space = line.find(' ', first);
        const std::string key = line.substr(first, space == std::string::npos ? std::string::npos : space - first);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        const detail::Key* found = nullptr;
        for (const detail::Key& k : detail::Keys())
            if (key == k.name) found = &k;
        if (!current || !found) {
            refuse("unknown key");
            continue;
        }
        const bool container = dynamic_cast<KivDBContainer*>(current) != nullptr;
        const bool container_key = detail::IsContainerKey(key);
        const bool node_key = found < &detail::Keys()[15];
        if (!node_key && container != container_key) {
            refuse("key of another node class");
            continue;
        }
        found->set(*current, value);
    }
    return root;
}

}  // namespace kivtest
