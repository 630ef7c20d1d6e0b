// kivdb lsp [--path DIRS]: the language server on standard input and output.
#include <csignal>
#include <memory>
#include <unistd.h>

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
    server.search_path = options.common.path;
    server.path_given = options.common.path_given;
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
    AddCommonOptions(*app, options->common, 1, "catalogs are read for hovers and renames");
    return {app, [options] { return RunLsp(*options); }};
}

}  // namespace kivdb_tool
