// kivdb lsp [--path DIRS]: the language server on standard input and output.
#include <csignal>
#include <memory>
#include <unistd.h>

#include "host/environment.h"
#include "lsp/server.h"
#include "tools/command.h"

namespace kivdb_tool {

namespace {

struct LspOptions {
    CommonOptions common;
    int debounce = 200;
};

int RunLsp(const LspOptions& options) {
    // A client that goes away must end the server through a failed write,
    // not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    kivdb_lsp::ServerOptions server;
    const char* environment = KivGetEnv("KivMsgCatalogPath");
    server.search_path = options.common.path_given ? options.common.path : environment ? environment : "";
    server.path_given = options.common.path_given;
    server.catalogs = options.common.Mode(1) == 1;
    server.debounce_ms = options.debounce;
    return kivdb_lsp::RunServer(server, STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace

Command AddLspCommand(CLI::App& tool) {
    auto options = std::make_shared<LspOptions>();
    CLI::App* app = tool.add_subcommand("lsp", "Language server for description files (JSON-RPC on stdin and stdout)");
    app->add_option("--debounce", options->debounce, "Milliseconds of quiet before diagnostics are computed")
        ->check(CLI::Range(0, 10000))
        ->default_val(200);
    AddCommonOptions(*app, options->common, 1, "for the texts of hovers and the keys of renames");
    return {app, [options] { return RunLsp(*options); }};
}

}  // namespace kivdb_tool
