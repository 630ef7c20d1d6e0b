// The reader on arbitrary text, catalogs off: every input either loads into
// a tree or fails with a message that fits the error text, and the process
// locale is the one in force before the load.
#pragma once

#include "fuzz/fuzz_support.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"

namespace kivfuzz {

// Loads the description `name` from the scratch directory; gives the root
// (the caller releases it) or null.
inline KivDBDialog* LoadFromScratch(KivDBResourceParser& parser, const char* name) {
    const std::string before = CurrentLocale();
    const int loaded = parser.LoadDialogResources(KivString(name), Scratch().Path().c_str());
    Check(CurrentLocale() == before, "the load changed the process locale to", CurrentLocale().c_str());
    KivString message;
    parser.GetError(message);
    Check(message.GetLengthInByte() < 256, "error text longer than its storage");
    KivDBDialog* root = parser.GetDBDialog();
    Check(loaded ? root != nullptr : root == nullptr, "load result and GetDBDialog disagree");
    return root;
}

inline int FuzzReader(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    Scratch().Write("Fuzzed.KivDlg", std::string_view(reinterpret_cast<const char*>(data), size));

    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    KivDBDialog* first = LoadFromScratch(parser, "Fuzzed");
    // A second load with the same parser reuses its storage and father table.
    KivDBDialog* second = LoadFromScratch(parser, "Fuzzed");
    Check((first == nullptr) == (second == nullptr), "a second load of the same text ended differently");
    if (first) first->Release();
    if (second) second->Release();
    return 0;
}

}  // namespace kivfuzz
