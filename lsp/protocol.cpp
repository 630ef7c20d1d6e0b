#include "lsp/protocol.h"

#include "host/catalog_names.h"
#include "lsp/world.h"

namespace kivdb_lsp {

nlohmann::json PositionJson(Position position) {
    return {{"line", position.line}, {"character", position.character}};
}

nlohmann::json RangeJson(const Document& document, Span span, PositionEncoding encoding) {
    return {{"start", PositionJson(document.Map().At(span.begin, encoding))},
            {"end", PositionJson(document.Map().At(span.end, encoding))}};
}

nlohmann::json DiagnosticJson(const Document& document, const Problem& problem, PositionEncoding encoding) {
    nlohmann::json diagnostic = {
        {"range", RangeJson(document, problem.span, encoding)},
        {"severity", problem.severity},
        {"source", "kivdb"},
        {"message", problem.message},
    };
    if (!problem.code.empty()) diagnostic["code"] = problem.code;
    for (const Related& related : problem.related)
        diagnostic["relatedInformation"].push_back(
            {{"location", LocationJson(document, related.span, encoding)}, {"message", related.message}});
    return diagnostic;
}

nlohmann::json LocationJson(const Document& document, Span span, PositionEncoding encoding) {
    return {{"uri", document.Uri()}, {"range", RangeJson(document, span, encoding)}};
}

const Analysis& AnalysisOf(World& world, Document& document) {
    // On the thread of the diagnostics' passes: one pass over a large text
    // at a time, in the storage the last one gave back.
    return document.Analyzed(CatalogSearchPath(world, document),
                             [&](const std::function<void()>& pass) { world.diagnostics.RunOnChecker(pass); });
}

std::string SourceDirectory(const Document& document) {
    std::string file = FilePath(document.Uri());
    std::size_t slash = file.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : file.substr(0, slash == 0 ? 1 : slash);
    if (!kiv_catalog_names::FitsSearchPath(directory)) directory.clear();
    return directory;
}

std::string CatalogSearchPath(const World& world, const Document& document) {
    return kiv_catalog_names::JoinSearchPaths(world.search_path, SourceDirectory(document));
}

const std::string& StringMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object() || !object.contains(name) || !object[name].is_string())
        throw RpcError{kInvalidParams, std::string("missing string ") + name};
    return object[name].get_ref<const std::string&>();
}

Document& RequestDocument(World& world, const nlohmann::json& params) {
    if (!params.is_object() || !params.contains("textDocument"))
        throw RpcError{kInvalidParams, "missing textDocument"};
    const std::string& uri = StringMember(params["textDocument"], "uri");
    Document* document = world.Find(uri);
    if (!document) throw RpcError{kInvalidParams, "document not open: " + uri};
    return *document;
}

std::size_t RequestOffset(const World& world, const Document& document, const nlohmann::json& params) {
    if (!params.contains("position") || !params["position"].is_object())
        throw RpcError{kInvalidParams, "missing position"};
    const nlohmann::json& p = params["position"];
    if (!p.contains("line") || !p.contains("character") || !p["line"].is_number_integer() ||
        !p["character"].is_number_integer())
        throw RpcError{kInvalidParams, "malformed position"};
    long long line = p["line"].get<long long>(), character = p["character"].get<long long>();
    if (line < 0 || character < 0) throw RpcError{kInvalidParams, "negative position"};
    constexpr long long kBig = 1 << 30;
    Position position{static_cast<int>(line < kBig ? line : kBig), static_cast<int>(character < kBig ? character : kBig)};
    return document.Map().Offset(position, world.encoding);
}

}  // namespace kivdb_lsp
