// kivdb check NAME|FILE|-...: every problem of each description, as
// compilers print them (FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE]) or as
// JSON.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/checker.h"
#include "tools/command.h"
#include "tools/description.h"
#include "tools/messages.h"

namespace kivdb_tool {

namespace {

struct CheckOptions {
    CommonOptions common;
    std::vector<std::string> arguments;
    bool werror = false;
    std::string format = "text";
};

// A description that could not be read at all: a problem without a place.
KivDBProblem Unreadable(const DescriptionSource& source, const std::string& reason) {
    KivDBProblem p;
    p.file = source.Shown();
    p.code = "unreadable";
    p.message = reason;
    return p;
}

nlohmann::json Place(const KivDBTextPlace& place) {
    if (place.line == 0) return nullptr;
    return {{"line", place.line}, {"column", place.column}};
}

nlohmann::json Json(const KivDBProblem& p) {
    nlohmann::json fixit = nullptr;
    if (p.fixit)
        fixit = {{"line", p.fixit->span.begin.line},
                 {"column", p.fixit->span.begin.column},
                 {"end", Place(p.fixit->span.end)},
                 {"replacement", p.fixit->replacement}};
    return {{"file", p.file},
            {"line", p.span.begin.line ? nlohmann::json(p.span.begin.line) : nlohmann::json(nullptr)},
            {"column", p.span.begin.column ? nlohmann::json(p.span.begin.column) : nlohmann::json(nullptr)},
            {"end", Place(p.span.end)},
            {"severity", KivDBSeverityName(p.severity)},
            {"code", p.code},
            {"message", p.message},
            {"fixit", fixit}};
}

void PrintText(const KivDBProblem& p) {
    std::string where = p.file;
    if (p.span.begin.line > 0) where += ":" + std::to_string(p.span.begin.line) + ":" + std::to_string(p.span.begin.column);
    PrintMessage(SeverityOf(p.severity), where,
                 p.message + " [" + p.code + "]");
    for (const KivDBRelatedPlace& r : p.related)
        PrintMessage(Severity::kNote,
                     p.file + ":" + std::to_string(r.span.begin.line) + ":" + std::to_string(r.span.begin.column),
                     r.message);
}

int RunCheck(const CheckOptions& options) {
    const bool json = options.format == "json";
    nlohmann::json all = nlohmann::json::array();
    bool failed = false;
    for (const std::string& argument : options.arguments) {
        DescriptionSource source = Resolve(argument, options.common);
        std::vector<KivDBProblem> problems;
        std::string text, reason;
        if (!ReadDescription(source, text, reason)) {
            problems.push_back(Unreadable(source, reason));
        } else {
            KivDBCheckOptions check;
            check.file = source.Shown();
            check.name = CatalogName(source, text);
            check.catalogs = options.common.Mode(0) == 1;
            if (source.has_search_path) check.catalog_path = source.search_path;
            check.keep_map = false;  // the problems are all that is printed
            problems = KivDBCheckText(std::move(text), check).problems;
        }
        for (const KivDBProblem& p : problems) {
            if (p.severity == KivDBSeverity::Error || options.werror) failed = true;
            if (json) all.push_back(Json(p));
            else PrintText(p);
        }
    }
    // A file name is any bytes: what is not UTF-8 is replaced, not refused.
    if (json) std::printf("%s\n", all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return failed ? kFailure : kSuccess;
}

}  // namespace

Command AddCheckCommand(CLI::App& tool) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* app = tool.add_subcommand(
        "check", "Report every problem of descriptions as FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE]");
    app->add_option("descriptions", options->arguments, "Descriptions to check")->required()->type_name("NAME|FILE|-");
    app->add_flag("--werror", options->werror, "Fail on warnings too");
    app->add_option("--format", options->format, "Output: text (on stderr) or json (an array on stdout)")
        ->check(CLI::IsMember({"text", "json"}))
        ->default_str("text");
    AddCommonOptions(*app, options->common, 0);
    AddStandardInputOption(*app, options->common);
    return {app, [options] { return RunCheck(*options); }};
}

}  // namespace kivdb_tool
