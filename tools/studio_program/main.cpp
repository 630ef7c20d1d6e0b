// kivdb-studio [--path DIRS] [--port N] [NAME|FILE]: the studio, which
// designs dialogs in a browser; the server and the page live in studio/.
//
// A program of its own, which `kivdb studio` runs in its place with the
// same arguments: the web server's libraries (and the TLS and compression
// libraries under them) then load with the studio alone, not at the start
// of every other subcommand. To its user it is still `kivdb studio`.
#include <signal.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/catalog_names.h"
#include "host/environment.h"
#include "studio/server.h"
#include "tools/command.h"
#include "tools/command_line.h"
#include "tools/description.h"

namespace kivdb_tool {

namespace {

struct StudioOptions {
    CommonOptions common;
    std::string argument;
    int port = 0;
};

int RunStudio(const StudioOptions& options) {
    HintPathSeparator(options.common);
    std::vector<std::string> directories;
    if (options.common.path_given) {
        directories = kiv_catalog_names::SplitSearchPath(options.common.path);
    } else if (const char* env = KivGetEnv("KivMsgCatalogPath")) {
        directories = kiv_catalog_names::SplitSearchPath(env);
    }
    DescriptionSource source;
    if (!options.argument.empty()) {
        source = Resolve(options.argument, options.common);
        if (source.file.empty()) {
            std::fprintf(stderr, "kivdb studio: error: %s not found\n", options.argument.c_str());
            return kFailure;
        }
        directories.push_back(source.directory);
    }
    if (directories.empty()) directories.push_back(".");
    std::vector<std::string> refused;
    kivdb_studio::ServedDirectories served(directories, refused);
    for (const std::string& directory : refused)
        std::fprintf(stderr, "kivdb studio: warning: %s is not a directory; not served\n", directory.c_str());
    if (served.roots().empty()) {
        std::fprintf(stderr, "kivdb studio: error: no directory to serve\n");
        return kFailure;
    }

    // Ctrl-C and SIGTERM end the server cleanly; blocked here so that every
    // server thread inherits the mask and only the waiter takes them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    kivdb_studio::StudioServer server(served);
    std::string error;
    if (!server.Bind(options.port, error)) {
        std::fprintf(stderr, "kivdb studio: error: %s\n", error.c_str());
        return kFailure;
    }
    if (!source.file.empty()) {
        std::optional<kivdb_studio::DescriptionFile> file = served.Register(source.file);
        std::string id = file ? server.OpenDocument(*file, error) : std::string();
        if (id.empty()) {
            std::fprintf(stderr, "kivdb studio: error: %s: %s\n", source.Shown().c_str(),
                         file ? error.c_str() : "not a description in a served directory");
            return kFailure;
        }
        server.SetStart(id);
    }
    std::printf("kivdb studio: open %s\n", server.Address().c_str());
    std::fflush(stdout);
    std::thread waiter([&server, stop_signals] {
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        server.Stop();
    });
    server.Run();
    // The server stopped by itself: wake the waiter.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return kSuccess;
}

Command AddStudioServer(CLI::App& tool) {
    auto options = std::make_shared<StudioOptions>();
    CLI::App* app = tool.add_subcommand("studio", kStudioSummary);
    app->add_option("description", options->argument, "Description to open (without it: the list of those on the path)")
        ->type_name("NAME|FILE");
    app->add_option("--port", options->port, "Port to listen on (default: a free one)")->check(CLI::Range(0, 65535));
    // The studio always loads the texts, so it takes --path alone.
    app->add_option_function<std::string>(
           "--path",
           [options](const std::string& value) {
               options->common.path = value;
               options->common.path_given = true;
           },
           "Directories to serve, separated by \";\" (default: $KivMsgCatalogPath, else the current directory)")
        ->type_name("DIRS");
    return {app, [options] { return RunStudio(*options); }};
}

}  // namespace
}  // namespace kivdb_tool

int main(int argc, char** argv) {
    using namespace kivdb_tool;
    CLI::App tool;
    DescribeTool(tool);
    std::vector<Command> commands = {AddStudioServer(tool)};
    AddToolOptions(*commands.front().app);
    // Read as what it is to the user: "kivdb studio ARGS".
    std::vector<const char*> arguments = {"kivdb", "studio"};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    if (std::optional<int> status = ParseCommandLine(tool, static_cast<int>(arguments.size()), arguments.data()))
        return *status;
    return RunChosen(commands);
}
