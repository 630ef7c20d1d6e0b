// Quick fixes come from the problems last published for the document's
// version, each fix-it one action, with its diagnostic and related places.
#include <gtest/gtest.h>

#include "lsp/handlers/handlers.h"
#include "lsp/world.h"

namespace {

using nlohmann::json;

TEST(CodeAction, FixItsOfThePublishedProblemsInTheRange) {
    kivdb_lsp::World world{kivdb_lsp::ServerOptions{}};
    const std::string uri = "file:///tmp/Fix.KivDlg";
    std::string text = "// fix\nKivDlgDialog Fix { STYLE = KivDlgWndModl; }\n";
    world.documents[uri] = std::make_unique<kivdb_lsp::Document>(uri, 4, text);
    std::size_t at = text.find("KivDlgWndModl");
    kivdb_lsp::Problem problem;
    problem.span = {at, at + 13};
    problem.severity = 2;
    problem.code = "unknown-style";
    problem.message = "KivDlgWndModl is no style name of KivDlgDialog; did you mean KivDlgWndModal?";
    problem.fixes.push_back({"Write KivDlgWndModal", problem.span, "KivDlgWndModal"});
    problem.related.push_back({{0, 2}, "here"});
    world.documents[uri]->SetPublished({problem}, 4);

    json range = {{"start", {{"line", 1}, {"character", 0}}}, {"end", {{"line", 1}, {"character", 40}}}};
    json params = {{"textDocument", {{"uri", uri}}}, {"range", range}, {"context", {{"diagnostics", json::array()}}}};
    json edit_range = {{"start", {{"line", 1}, {"character", 27}}}, {"end", {{"line", 1}, {"character", 40}}}};
    json expected = json::array({{
        {"title", "Write KivDlgWndModal"},
        {"kind", "quickfix"},
        {"isPreferred", true},
        {"diagnostics",
         json::array({{{"range", edit_range},
                       {"severity", 2},
                       {"source", "kivdb"},
                       {"code", "unknown-style"},
                       {"message", problem.message},
                       {"relatedInformation",
                        json::array({{{"location",
                                       {{"uri", uri},
                                        {"range", {{"start", {{"line", 0}, {"character", 0}}},
                                                   {"end", {{"line", 0}, {"character", 2}}}}}}},
                                      {"message", "here"}}})}}})},
        {"edit", {{"changes", {{uri, json::array({{{"range", edit_range}, {"newText", "KivDlgWndModal"}}})}}}}},
    }});
    EXPECT_EQ(kivdb_lsp::CodeAction(world, params), expected);

    // Outside the range: nothing.
    params["range"] = {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 1}}}};
    EXPECT_EQ(kivdb_lsp::CodeAction(world, params), json::array());
}

}  // namespace
