// The checker on arbitrary text: it never fails, every problem lies inside
// the text, and it finds an error exactly when the reader refuses the text.
#pragma once

#include <string_view>

#include "check/checker.h"
#include "fuzz/fuzz_support.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"

namespace kivfuzz {

inline int FuzzCheck(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    const int loaded = parser.LoadDialogText(text.data(), text.size(), "Fuzzed", nullptr);
    if (KivDBDialog* root = parser.GetDBDialog()) root->Release();

    KivDBCheckOptions options;
    options.file = "Fuzzed.KivDlg";
    const KivDBCheckReport report = KivDBCheckText(text.data(), text.size(), options);
    Check(loaded || report.errors > 0, "the reader refuses a text in which the checker finds no error");
    Check(!loaded || report.errors == 0 || report.problems.front().code != "no-block",
          "the checker finds no block in a text the reader loads");
    for (const KivDBProblem& p : report.problems) {
        Check(p.span.begin.line >= 1 && p.span.begin.column >= 1, "a problem without a place:", p.code.c_str());
        Check(p.span.begin.offset <= p.span.end.offset && p.span.end.offset <= size, "a problem outside the text:",
              p.code.c_str());
        Check(!p.message.empty(), "a problem without a message:", p.code.c_str());
    }
    options.keep_map = false;
    const KivDBCheckReport lean = KivDBCheckText(text.data(), text.size(), options);
    Check(lean.problems.size() == report.problems.size() && lean.map.Blocks().empty(),
          "the checker keeping no map finds other problems");
    for (std::size_t i = 0; i < lean.problems.size() && i < report.problems.size(); ++i)
        Check(lean.problems[i].span.begin.offset == report.problems[i].span.begin.offset &&
                  lean.problems[i].span.end.line == report.problems[i].span.end.line &&
                  lean.problems[i].message == report.problems[i].message,
              "the checker keeping no map places or words a problem otherwise:", lean.problems[i].code.c_str());
    return 0;
}

}  // namespace kivfuzz
