// Load, save, load again, save again. Whatever the first load accepts:
// - its save loads back, and the two saves are the same text;
// - the reloaded tree has the same nodes (kinds, names, order, parents and
//   grid placements) as the first one;
// - loading the save once more gives a tree equal to the second in every
//   field: the saved form is a fixed point.
// The first and second trees may differ in fields the description format
// does not keep (style names the writer does not know, settings written
// only under a style bit or when not at their default, zero-span
// placements, the root's placement), so only their structure is compared.
#pragma once

#include <vector>

#include "fuzz/reader_target.h"
#include "generator/resource_generator.h"

namespace kivfuzz {

inline std::string SaveFormat(KivDBDialog* root) {
    KivDBResourceGenerator generator;
    const std::string before = CurrentLocale();
    const char* text = generator.GenerateSaveFormat(root);
    Check(CurrentLocale() == before, "the save changed the process locale to", CurrentLocale().c_str());
    return text ? text : "";
}

inline KivDBDialog* ReloadOrFail(KivDBResourceParser& parser, const std::string& saved) {
    KivDBDialog* root = LoadFromText(parser, saved, "Trip");
    if (root == nullptr) {
        KivString message;
        const int line = parser.GetError(message);
        std::fprintf(stderr, "line %d: %s\n--- saved text:\n%s\n", line, message.CastToCharPtr(), saved.c_str());
        Fail("a saved description does not load back");
    }
    return root;
}

inline int FuzzRoundTrip(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    KivDBDialog* first = LoadFromText(parser, std::string_view(reinterpret_cast<const char*>(data), size), "Trip");
    if (first == nullptr) return 0;
    const std::string saved = SaveFormat(first);
    KivDBDialog* second = ReloadOrFail(parser, saved);
    const std::string saved_again = SaveFormat(second);
    if (saved != saved_again) {
        std::fprintf(stderr, "--- first save:\n%s\n--- second save:\n%s\n", saved.c_str(), saved_again.c_str());
        Fail("the second save differs from the first");
    }
    std::string difference = StructureDifference(first, second);
    if (!difference.empty()) Fail("the reloaded tree differs in structure:", difference.c_str());
    KivDBDialog* third = ReloadOrFail(parser, saved_again);
    difference = kivtest::TreeDifference(second, third);
    if (!difference.empty()) Fail("the saved form does not reload to the same tree:", difference.c_str());
    first->Release();
    second->Release();
    third->Release();
    return 0;
}

}  // namespace kivfuzz
