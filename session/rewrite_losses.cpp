/*
 * Gathers what a rewrite would drop by running separate checks one after another: comments and
 * unattached blocks from the source map, then differences found by loading the canonical text
 * again and comparing trees, then grid range problems found by checking the original text.
 * RewriteLossesOfText first loads a raw text into the tree and map these checks need. The losses
 * stand in the order of the checks, not of their lines.
 */
#include "session/rewrite_losses.h"

#include "check/checker.h"
#include "format/tree_text.h"
#include "reader/resource_parser.h"
#include "session/description_load.h"

namespace kivdb_session {

namespace {

int LineOf(const KivDBSourceMap& map, const KivDBDialog& node) {
    const KivDBBlockSpan* block = map.BlockOf(&node);
    if (!block) block = map.BlockNamed(node.GetName().View());
    return block ? block->block.begin.line : 1;
}

}  // namespace

std::vector<RewriteLoss> RewriteLosses(const KivDBSourceMap& map, const KivDBDialog& root, const std::string& name,
                                       const std::string& original, const std::string& canonical) {
    std::vector<RewriteLoss> losses;
    auto report = [&](int line, std::string message) { losses.push_back({line, std::move(message)}); };
    // One entry stands for all the comments, at the line of the first.
    if (!map.Comments().empty())
        report(map.Comments().front().begin.line, "comment would be lost (the canonical form has none)");
    for (const KivDBBlockSpan& block : map.Blocks())
        if (!block.node)
            report(block.block.begin.line, "block " + std::string(block.name) + " belongs to no tree of " +
                                               root.GetName().CastToCharPtr() + " and would be lost");
    {
        KivDBResourceParser reader;
        reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
        KivDBDialog* again = nullptr;
        if (reader.LoadDialogText(canonical.data(), canonical.size(), KivString(name.c_str()), nullptr))
            again = reader.GetDBDialog();
        // A failed load and a load that yields no dialog both end here, and the grid check below
        // is skipped.
        if (!again) {
            KivString words;
            const int line = reader.GetErrorWords(words);
            const std::string where = line < 0 ? "" : "line " + std::to_string(line + 1) + ": ";
            report(1, "the canonical form would not load (" + where + words.CastToCharPtr() + ")");
            return losses;
        }
        // Only the first difference is reported, and its line and name are read before the second
        // tree is released.
        if (const KivDBDialog* node = kivdb_format::FirstDifference(root, *again))
            report(LineOf(map, *node), std::string("settings of ") + node->GetName().CastToCharPtr() +
                                           " would not read back the same from the canonical form");
        again->Release();
    }
    // Values the model cannot hold as written read back the same, as the
    // model holds them: only the text knows what was lost.
    // The problems alone: the places of every block are not needed here.
    KivDBCheckOptions options;
    options.keep_map = false;
    KivDBCheckReport check = KivDBCheckText(original.data(), original.size(), options);
    for (const KivDBProblem& p : check.problems)
        if (p.code == KivDBCodeRow(KivDBCode::GridRange).code) report(p.span.begin.line, p.message + ", and would be written so");
    return losses;
}

std::vector<RewriteLoss> RewriteLossesOfText(const std::string& name, const std::string& original,
                                             const std::string& canonical) {
    LoadRequest request;
    request.name = name;
    // RewriteLosses dereferences the map, so the load has to make one.
    request.with_map = true;
    LoadedDescription loaded = LoadText(original, request);
    if (!loaded.ok())
        return {{loaded.problem.line > 0 ? loaded.problem.line : 1, "it does not load: " + loaded.problem.message}};
    return RewriteLosses(*loaded.map, *loaded.root, name, original, canonical);
}

std::string LossesInOneLine(const std::vector<RewriteLoss>& losses) {
    std::string line;
    for (const RewriteLoss& loss : losses)
        line += (line.empty() ? "" : "; ") + std::string("line ") + std::to_string(loss.line) + ": " + loss.message;
    return line;
}

}  // namespace kivdb_session
