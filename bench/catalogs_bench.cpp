// The catalog check and merge of the `kivdb catalogs` command. The command
// keeps them inside its own file, so they are run as the command runs them:
// its subcommand is set up on a command-line parser, given the arguments and
// run in this process (load, block index, both catalogs, check, and for the
// merge the merged texts). What the command prints goes to /dev/null.
#include "bench/bench_registry.h"

#ifndef KIVDB_BENCH_CATALOGS
namespace kivdb_bench {
void RegisterCatalogsBenchmarks() {}
}  // namespace kivdb_bench
#else

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tools/command.h"

namespace kivdb_bench {
namespace {

// Sends stdout and stderr to /dev/null while it lives.
class Silence {
public:
    Silence() {
        std::fflush(stdout);
        std::fflush(stderr);
        out_ = ::dup(1);
        err_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::close(null);
    }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;
    ~Silence() {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(out_, 1);
        ::dup2(err_, 2);
        ::close(out_);
        ::close(err_);
    }

private:
    int out_;
    int err_;
};

// Runs `kivdb catalogs FILE --path DIR [--update]`; gives its exit status,
// or -1 when the arguments do not parse.
int RunCatalogsCommand(const SizedDialog& d, bool update) {
    CLI::App tool{"kivdb", "kivdb"};
    kivdb_tool::Command command = kivdb_tool::AddCatalogsCommand(tool);
    std::vector<std::string> args = {"catalogs", d.file, "--path", d.directory};
    if (update) args.push_back("--update");
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    try {
        tool.parse(args);
    } catch (const CLI::ParseError&) {
        return -1;
    }
    return command.run();
}

void Catalogs(benchmark::State& state, bool update) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        int status;
        watch.Start();
        {
            Silence quiet;
            status = RunCatalogsCommand(d, update);
        }
        watch.Stop(state);
        // The catalogs hold titles of value controls, which the reader never
        // looks up, so the check reports them (status 1) and the merge has
        // work to do; only a failure to run counts.
        if (status < 0 || status > 1) {
            state.SkipWithError("kivdb catalogs did not run");
            break;
        }
    }
    Report(state, watch);
}

}  // namespace

void RegisterCatalogsBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("CatalogsCheck", Catalogs, false));
    AtEverySize(benchmark::RegisterBenchmark("CatalogsMerge", Catalogs, true));
}

}  // namespace kivdb_bench

#endif  // KIVDB_BENCH_CATALOGS
