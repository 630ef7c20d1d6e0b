// kivdb studio ARGS: runs the studio's own program (kivdb-studio, built
// from tools/studio_program/) in place of this one, with ARGS as they
// stand. Only the studio needs the web server and the libraries under it;
// kept out of this program, they cost no other subcommand its start-up.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/command.h"
#include "tools/messages.h"

namespace kivdb_tool {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStudioProgram = "kivdb-studio";

// Where the studio's program may be, found from this program's own place,
// never along PATH (whose directories a user's environment chooses): beside
// it, as in the build tree, then where the installation puts it.
std::vector<fs::path> StudioProgramPlaces(const fs::path& self) {
    std::vector<fs::path> places = {self.parent_path() / kStudioProgram};
#ifdef KIVDB_STUDIO_FROM_BINDIR
    // The command's own build names the installed place relative to the
    // installed kivdb; the subcommands' copies in the benchmarks and fuzz
    // harnesses start no studio.
    places.push_back((self.parent_path() / KIVDB_STUDIO_FROM_BINDIR).lexically_normal());
#endif
    return places;
}

int Fail(const std::string& message) {
    PrintMessage(Severity::kError, "kivdb studio", message);
    return kFailure;
}

// Returns only when the studio's program could not be run.
int RunStudioProgram(const std::vector<std::string>& arguments) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return Fail("cannot start the studio: /proc/self/exe: " + error.message());
    std::string tried;
    for (const fs::path& place : StudioProgramPlaces(self)) {
        std::vector<char*> argv;
        std::string program = place.string();
        argv.push_back(program.data());
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Not there: the next place. There but not runnable: said as it is.
        if (errno != ENOENT && errno != ENOTDIR)
            return Fail("cannot start the studio: " + program + ": " + std::strerror(errno));
        tried += (tried.empty() ? "" : ", ") + program;
    }
    return Fail("cannot start the studio: " + std::string(kStudioProgram) + " is not installed (looked for " + tried +
                ")");
}

}  // namespace

Command AddStudioCommand(CLI::App& tool) {
    CLI::App* app = tool.add_subcommand("studio", kStudioSummary);
    return {app, nullptr, RunStudioProgram};
}

}  // namespace kivdb_tool
