// The statement fast path against the exact road on arbitrary text: two
// parsers read the same text, one of them with every statement on the exact
// road, and both must end alike: the same result, message and line, and
// equal trees, field by field.
#pragma once

#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "model/dialog_node.h"
#include "reader/parser_private.h"
#include "tests/support/tree_equal.h"

namespace kivfuzz {

struct ParsedText {
    int loaded = 0;
    std::string error;
    int line = 0;
    KivDBDialog* root = nullptr;  // the caller releases it
};

inline ParsedText ParseStatements(std::string_view text, bool exact) {
    KivDBParserState s;
    s.mode = 0;
    s.exact_statements = exact;
    KivDBTakeText(s, text.data(), text.size());
    ParsedText parsed;
    parsed.loaded = KivDBParseText(s, KivString("Fuzzed"), nullptr);
    parsed.error = s.error;
    parsed.line = s.line;
    parsed.root = parsed.loaded ? s.root : nullptr;
    return parsed;
}

// How the two roads differ on the text, or "".
inline std::string StatementPathsDifference(std::string_view text) {
    ParsedText fast = ParseStatements(text, false);
    ParsedText exact = ParseStatements(text, true);
    std::string difference;
    if (fast.loaded != exact.loaded)
        difference = "result " + std::to_string(fast.loaded) + " against " + std::to_string(exact.loaded);
    else if (fast.error != exact.error)
        difference = "message \"" + fast.error + "\" against \"" + exact.error + "\"";
    else if (fast.line != exact.line)
        difference = "line " + std::to_string(fast.line) + " against " + std::to_string(exact.line);
    else if (fast.root)
        difference = kivtest::TreeDifference(fast.root, exact.root);
    if (fast.root) fast.root->Release();
    if (exact.root) exact.root->Release();
    return difference;
}

inline int FuzzFastStatements(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    const std::string difference = StatementPathsDifference(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!difference.empty()) Fail("the statement fast path and the exact road differ:", difference.c_str());
    return 0;
}

}  // namespace kivfuzz
