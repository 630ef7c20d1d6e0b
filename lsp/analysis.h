// What the server works out from one text: the checker's problems, the tree
// (structure only) and where its blocks lie. Made from a copy of the text,
// so it can be made off the message loop.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "check/checker.h"
#include "lsp/outline.h"
#include "session/description_load.h"

namespace kivdb_lsp {

struct Fix {
    std::string title;
    Span span;
    std::string replacement;
};

// Another place of the text a problem refers to ("first defined here").
struct Related {
    Span span;
    std::string message;
};

struct Problem {
    Span span;
    int severity = 1;  // 1 error, 2 warning, 3 information, 4 hint
    std::string code;
    std::string message;
    std::vector<Fix> fixes;
    std::vector<Related> related;
};

// What the requests about positions work from: the places of the blocks,
// which view the text analysed.
struct Analysis {
    Outline outline;
};

// A problem's severity as the protocol numbers it.
int DiagnosticSeverity(KivDBSeverity severity);

// The problems of a text: what the diagnostics publish. `catalogs` also
// checks the texts the dialog needs from its catalogs along `search_path`.
// The text is the checker's to read where it lies (a copy made for the pass
// is not copied again).
std::vector<Problem> Diagnose(std::string text, const std::string& name, const std::string& search_path,
                              bool catalogs);
// The texts that do not fit their widgets at the dialog's own size, with the
// catalogs along `search_path`, each naming the language and the catalog its
// texts come from (`source_directory` holds the source language); empty when
// the preview's geometry is not built in or its font is missing. Once
// `stop` is set (the text changed) the work ends at its next step, with
// nothing.
std::vector<Problem> FitWarnings(const std::string& text, const std::string& name, const std::string& search_path,
                                 const std::string& source_directory, const std::atomic<bool>* stop = nullptr);
bool FitWarningsAvailable();
// The largest text whose translation fit is worked out: 256 KiB, some two
// thousand widgets, well past any dialog a person reads. The fit loads the
// dialog with its catalogs and lays out every widget, which takes about
// fifteen times the text; past this size the server would hold far more
// than its texts, so the diagnostics say once that the fit was not checked.
inline constexpr std::size_t kFitTextLimit = std::size_t{256} << 10;
// That information, for a text of `size` bytes over `limit`.
Problem FitNotChecked(std::size_t size, std::size_t limit);
// The analysis views `text`: it is good while the text stays as it is.
Analysis Analyze(const std::string& text, const std::string& name, const std::string& search_path);
// The same into an analysis made before, whose outline of the text before
// is let go first.
void Analyze(const std::string& text, const std::string& name, const std::string& search_path, Analysis& analysis);

}  // namespace kivdb_lsp
