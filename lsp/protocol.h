// The protocol's shapes as the handlers need them: error codes, the error a
// handler raises, and the conversions between protocol positions and the
// byte offsets of a document.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/document.h"
#include "lsp/position_map.h"

namespace kivdb_lsp {

struct World;

enum ErrorCode {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    kInternalError = -32603,
    kServerNotInitialized = -32002,
    kRequestFailed = -32803,
};

// Raised by a handler; becomes the error response of its request.
struct RpcError {
    int code;
    std::string message;
};

nlohmann::json PositionJson(Position position);
nlohmann::json RangeJson(const Document& document, Span span, PositionEncoding encoding);

// The open document named by params.textDocument.uri; raises when the
// params name none or it was never opened.
Document& RequestDocument(World& world, const nlohmann::json& params);
// The byte offset of params.position in that document.
std::size_t RequestOffset(const World& world, const Document& document, const nlohmann::json& params);
// A checker problem as a protocol diagnostic.
nlohmann::json DiagnosticJson(const Document& document, const Problem& problem, PositionEncoding encoding);
nlohmann::json LocationJson(const Document& document, Span span, PositionEncoding encoding);
// The analysis of a document's current text.
const Analysis& AnalysisOf(World& world, Document& document);
// Where a document's catalogs are looked for: the search path in force,
// then the document's own directory.
std::string CatalogSearchPath(const World& world, const Document& document);
// The document's own directory, which holds its source language's catalogs;
// empty when it cannot stand on a search path.
std::string SourceDirectory(const Document& document);
inline std::string_view TextOf(const Document& document, Span span) {
    return std::string_view(document.Text()).substr(span.begin, span.end - span.begin);
}

// A string member of an object, or raises.
const std::string& StringMember(const nlohmann::json& object, const char* name);

}  // namespace kivdb_lsp
