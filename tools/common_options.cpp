// The options every subcommand shares.
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/command.h"
#include "tools/messages.h"

namespace kivdb_tool {

// A list like "a:b" is one directory to the reader; unless a directory of
// that name exists, the user most likely meant two. Said once, where the
// path is first used: by then -q has been read, wherever it stood.
void HintPathSeparator(const CommonOptions& options) {
    static bool hinted = false;
    const std::string& path = options.path;
    if (hinted || !options.path_given || path.find(':') == std::string::npos || path.find(';') != std::string::npos)
        return;
    hinted = true;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return;
    PrintMessage(Severity::kWarning, "kivdb",
                 "--path \"" + path + "\" is read as one directory: directories are separated by \";\", not \":\"");
}

void AddCommonOptions(CLI::App& command, CommonOptions& options, int catalogs_default, const char* effect) {
    command.add_option_function<std::string>(
               "--path",
               [&options](const std::string& value) {
                   options.path = value;
                   options.path_given = true;
               },
               "Search path of descriptions and catalogs, directories separated by \";\" "
               "(default: $KivMsgCatalogPath)")
        ->type_name("DIRS");
    std::string note = effect ? std::string(" (") + effect + ")" : std::string();
    auto* with = command.add_flag_callback(
        "--catalogs", [&options] { options.catalogs = 1; },
        (catalogs_default == 1 ? "Load the catalog texts and icon names (default)" : "Load the catalog texts and icon names") +
            note);
    auto* without = command.add_flag_callback(
        "--no-catalogs", [&options] { options.catalogs = 0; },
        (catalogs_default == 0 ? "Load the structure only (default)" : "Load the structure only") + note);
    with->excludes(without);
}

void AddStandardInputOption(CLI::App& command, CommonOptions& options) {
    options.standard_input = true;
    command.add_option("--name", options.name,
                       "Description name of standard input (\"-\"), for its catalogs (default: its root's name)")
        ->type_name("NAME");
}

void AddToolOptions(CLI::App& command) {
    command
        .add_option_function<std::string>(
            "--color",
            [](const std::string& value) {
                SetColorMode(value == "always" ? ColorMode::kAlways
                             : value == "never" ? ColorMode::kNever
                                                : ColorMode::kAuto);
            },
            "Colour the messages: auto (on a terminal, unless $NO_COLOR is set), always or never")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"auto", "always", "never"}));
    command.add_flag_callback("-q,--quiet", [] { SetQuiet(true); }, "Print errors only: no warnings, hints or diffs");
    command.set_version_flag("--version", "kivdb " KIVDB_VERSION);
}

}  // namespace kivdb_tool
