// The reader with catalogs on: the input is a description, a message
// catalog and a resource catalog, separated by lines "====". The texts
// must never change the tree's structure.
#pragma once

#include "fuzz/reader_target.h"

namespace kivfuzz {

// Splits at the first `count` separators; missing parts are empty.
inline void SplitParts(std::string_view text, std::string_view parts[], int count) {
    static constexpr std::string_view kSeparator = "\n====\n";
    for (int i = 0; i < count; ++i) {
        const std::size_t at = i + 1 < count ? text.find(kSeparator) : std::string_view::npos;
        parts[i] = text.substr(0, at);
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + kSeparator.size());
    }
}

inline int FuzzReaderCatalogs(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    std::string_view parts[3];
    SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts, 3);
    Scratch().Write("Catalogued.KivDlg", parts[0]);
    Scratch().Write("Catalogued.KivMsg", parts[1]);
    Scratch().Write("Catalogued.KivRsc", parts[2]);

    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserWithCatalogs);
    KivDBDialog* with_texts = LoadFromScratch(parser, "Catalogued");
    // Catalogs add texts and icon names, never nodes or placements.
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    KivDBDialog* structure = LoadFromScratch(parser, "Catalogued");
    Check((with_texts == nullptr) == (structure == nullptr), "catalogs changed whether the description loads");
    if (with_texts) {
        const std::string difference = StructureDifference(with_texts, structure);
        if (!difference.empty()) Fail("catalogs changed the tree:", difference.c_str());
        with_texts->Release();
        structure->Release();
    }
    return 0;
}

}  // namespace kivfuzz
