// The reader on arbitrary text, catalogs off: every input either loads into
// a tree or fails with a message that fits the error text, the process
// locale is the one in force before the load, and a parser that loads the
// same text again gives an equal tree.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "generator/generator_private.h"
#include "generator/written_attributes.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "tests/support/tree_equal.h"

namespace kivfuzz {

// Loads a description text under that name, its catalogs (if any) along
// `path`; gives the root (the caller releases it) or null.
inline KivDBDialog* LoadFromText(KivDBResourceParser& parser, std::string_view text, const char* name,
                                 const char* path = nullptr) {
    const std::string before = CurrentLocale();
    const int loaded = parser.LoadDialogText(text.data(), text.size(), KivString(name), path);
    Check(CurrentLocale() == before, "the load changed the process locale to", CurrentLocale().c_str());
    KivString message;
    parser.GetError(message);
    Check(message.GetLengthInByte() < 256, "error text longer than its storage");
    KivDBDialog* root = parser.GetDBDialog();
    Check(loaded ? root != nullptr : root == nullptr, "load result and GetDBDialog disagree");
    return root;
}

// False for the kinds whose saved block has no GRID line, so that their
// placement does not survive a save.
inline bool HasGridLine(int kind) { return KivDBWritesPlacement(kind); }

// The first difference in structure between two trees, or "": kinds,
// names, child order, parent links and grid placements.
inline std::string StructureDifference(const KivDBDialog* a, const KivDBDialog* b) {
    std::vector<std::pair<const KivDBDialog*, const KivDBDialog*>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        const std::string name = x->GetName().CastToCharPtr();
        if (x->GetKind() != y->GetKind()) return name + ": kind";
        if (x->GetName() != y->GetName()) return name + ": name " + y->GetName().CastToCharPtr();
        if (x->GetChildCount() != y->GetChildCount()) return name + ": child count";
        short r1, c1, cs1, rs1, r2, c2, cs2, rs2;
        unsigned j1, j2;
        x->GetItemLayout(r1, c1, cs1, rs1, j1);
        y->GetItemLayout(r2, c2, cs2, rs2, j2);
        // A zero span is no placement, and the root sits in no grid.
        const bool placed = x->GetParent() && HasGridLine(x->GetKind()) && cs1 != 0 && rs1 != 0;
        if (placed && (r1 != r2 || c1 != c2 || cs1 != cs2 || rs1 != rs2 || j1 != j2))
            return name + ": grid placement";
        for (int i = 1; i <= x->GetChildCount(); ++i) {
            const KivDBDialog* cx = x->GetChild(i);
            const KivDBDialog* cy = y->GetChild(i);
            if (cx == nullptr || cy == nullptr) {
                if (cx != cy) return name + ": child " + std::to_string(i);
                continue;
            }
            if (cx->GetParent() != x || cy->GetParent() != y) return name + ": parent of child " + std::to_string(i);
            pending.emplace_back(cx, cy);
        }
    }
    return {};
}

inline int FuzzReader(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    KivDBDialog* first = LoadFromText(parser, text, "Fuzzed");
    // A second load with the same parser reuses its storage and father table.
    KivDBDialog* second = LoadFromText(parser, text, "Fuzzed");
    Check((first == nullptr) == (second == nullptr), "a second load of the same text ended differently");
    if (first) {
        const std::string difference = kivtest::TreeDifference(first, second);
        if (!difference.empty()) Fail("a second load of the same text gave another tree:", difference.c_str());
    }
    if (first) first->Release();
    if (second) second->Release();
    return 0;
}

}  // namespace kivfuzz
