#include "lsp/handlers/handlers.h"

namespace kivdb_lsp {

namespace {

constexpr Method kMethods[] = {
    {"initialize", Initialize, nullptr, true},
    {"initialized", nullptr, Initialized},
    {"shutdown", Shutdown, nullptr},
    {"exit", nullptr, Exit, true},
    {"textDocument/didOpen", nullptr, DidOpen},
    {"textDocument/didChange", nullptr, DidChange},
    {"textDocument/didClose", nullptr, DidClose},
    {"workspace/didChangeConfiguration", nullptr, DidChangeConfiguration},
    {"workspace/didChangeWatchedFiles", nullptr, DidChangeWatchedFiles},
    {"textDocument/formatting", Formatting, nullptr},
    {"textDocument/documentSymbol", DocumentSymbol, nullptr},
    {"textDocument/definition", Definition, nullptr},
    {"textDocument/references", References, nullptr},
    {"textDocument/hover", Hover, nullptr},
    {"textDocument/completion", Completion, nullptr},
    {"textDocument/prepareRename", PrepareRename, nullptr},
    {"textDocument/rename", Rename, nullptr},
    {"textDocument/codeAction", CodeAction, nullptr},
};

}  // namespace

const Method* FindMethod(std::string_view name) {
    for (const Method& method : kMethods)
        if (method.name == name) return &method;
    return nullptr;
}

}  // namespace kivdb_lsp
