// Load, save, load again, save again: whatever the first load accepts, its
// save loads back, the two saves are the same text and the two trees are
// equal.
#pragma once

#include "fuzz/reader_target.h"
#include "generator/resource_generator.h"
#if __has_include("tests/support/tree_equal.h")
#include "tests/support/tree_equal.h"
#define KIVFUZZ_HAVE_TREE_EQUAL 1
#endif

namespace kivfuzz {

inline std::string SaveFormat(KivDBDialog* root) {
    KivDBResourceGenerator generator;
    const std::string before = CurrentLocale();
    const char* text = generator.GenerateSaveFormat(root);
    Check(CurrentLocale() == before, "the save changed the process locale to", CurrentLocale().c_str());
    return text ? text : "";
}

inline int FuzzRoundTrip(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    Scratch().Write("Trip.KivDlg", std::string_view(reinterpret_cast<const char*>(data), size));
    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    KivDBDialog* first = LoadFromScratch(parser, "Trip");
    if (first == nullptr) return 0;
    const std::string saved = SaveFormat(first);

    Scratch().Write("Trip.KivDlg", saved);
    KivDBDialog* second = LoadFromScratch(parser, "Trip");
    if (second == nullptr) {
        KivString message;
        const int line = parser.GetError(message);
        std::fprintf(stderr, "line %d: %s\n--- saved text:\n%s\n", line, message.CastToCharPtr(), saved.c_str());
        Fail("a saved description does not load back");
    }
    const std::string saved_again = SaveFormat(second);
    if (saved != saved_again) {
        std::fprintf(stderr, "--- first save:\n%s\n--- second save:\n%s\n", saved.c_str(), saved_again.c_str());
        Fail("the second save differs from the first");
    }
#ifdef KIVFUZZ_HAVE_TREE_EQUAL
    const std::string difference = kivtest::TreeDifference(first, second);
    if (!difference.empty()) Fail("the reloaded tree differs:", difference.c_str());
#endif
    first->Release();
    second->Release();
    return 0;
}

}  // namespace kivfuzz
