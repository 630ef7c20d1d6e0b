// Whole processes: `kivdb check FILE` (the checker's pass as the command
// runs it: start-up, reading, the check, the release and the exit), beside
// the floor as a whole process (this program started again to read the
// file and count its line feeds with memchr, nothing else). The same pass
// in process (CheckText: the file read into memory and checked) and the
// floor in process are what they are compared with.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#if defined(KIVDB_BENCH_CATALOGS)
#include "check/checker.h"
#include "tools/description.h"
#endif

extern char** environ;

namespace kivdb_bench {
namespace {

// Runs the program with its output thrown away; false when it cannot be
// started or fails.
bool RunProcess(const std::string& program, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Timed(benchmark::State& state, const std::string& program, const std::vector<std::string>& args) {
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        const bool ran = RunProcess(program, args);
        watch.Stop(state);
        if (!ran) {
            state.SkipWithError(("cannot run " + program).c_str());
            break;
        }
    }
    Report(state, watch);
}

void ProcessFloor(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Timed(state, "/proc/self/exe", {"kivdb_bench", "--kivdb_count_lines=" + d.file});
}

#if defined(KIVDB_BENCH_CATALOGS)
// What `kivdb check FILE` does between its start-up and its exit: the file
// read whole, as the command reads it, and the checker's pass over it,
// structure only, with the command's options.
void CheckText(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        std::string text;
        bool read = kivdb_tool::ReadFile(d.file, text);
        KivDBCheckOptions options;
        options.file = d.file;
        options.name = d.name;
        options.catalog_path = d.directory;
        options.keep_map = false;
        const KivDBCheckReport report = KivDBCheckText(std::move(text), options);
        watch.Stop(state);
        if (!read || report.errors != 0) {
            state.SkipWithError("the description does not check");
            break;
        }
    }
    Report(state, watch);
}
#endif

#if defined(KIVDB_TOOL)
void ProcessCheck(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Timed(state, KIVDB_TOOL, {"kivdb", "check", d.file});
}
#endif

}  // namespace

void RegisterProcessBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("ProcessFloor", ProcessFloor));
    // The command right after the same check in process: the report
    // compares the two, and a pass measures them seconds apart.
#if defined(KIVDB_BENCH_CATALOGS)
    AtEverySize(benchmark::RegisterBenchmark("CheckText", CheckText));
#endif
#if defined(KIVDB_TOOL)
    AtEverySize(benchmark::RegisterBenchmark("ProcessCheck", ProcessCheck));
#endif
}

}  // namespace kivdb_bench
