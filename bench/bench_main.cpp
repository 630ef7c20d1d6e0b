// kivdb_bench: every benchmark at 100, 1 000, 10 000 and 100 000 widgets.
//
// Besides Google Benchmark's own flags it takes --kivdb_max_size=N, which
// leaves out the larger sizes (the test command's smoke pass runs the
// smallest one only), and --kivdb_count_lines=FILE alone, which only reads
// the file and counts its line feeds (the floor as a whole process).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"

int main(int argc, char** argv) {
    std::vector<char*> args;
    const char* prefix = "--kivdb_max_size=";
    // The floor as a whole process (see process_bench.cpp): nothing else.
    const char* count_lines = "--kivdb_count_lines=";
    if (argc == 2 && std::strncmp(argv[1], count_lines, std::strlen(count_lines)) == 0)
        return kivdb_bench::ReadAndCountLines(argv[1] + std::strlen(count_lines)) < 0 ? 1 : 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            kivdb_bench::LimitSizes(std::atoi(argv[i] + std::strlen(prefix)));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    if (!kivdb_bench::PrepareRun()) return 1;

    kivdb_bench::RegisterFloorBenchmarks();
    kivdb_bench::RegisterReaderBenchmarks();
    kivdb_bench::RegisterGeneratorBenchmarks();
    kivdb_bench::RegisterBuilderBenchmarks();
    kivdb_bench::RegisterLayoutBenchmarks();
    kivdb_bench::RegisterTeardownBenchmarks();
    kivdb_bench::RegisterCatalogsBenchmarks();
    kivdb_bench::RegisterReferenceBenchmarks();
    kivdb_bench::RegisterLspBenchmarks();
    kivdb_bench::RegisterPreviewBenchmarks();
#ifdef KIVDB_BENCH_STUDIO
    kivdb_bench::RegisterStudioBenchmarks();
#endif
#ifdef KIVDB_BENCH_QT
    kivdb_bench::RegisterQtBenchmarks();
#endif
    kivdb_bench::RegisterMemoryBenchmarks();
    kivdb_bench::RegisterThreadsBenchmarks();
    kivdb_bench::RegisterProcessBenchmarks();

    // How busy the machine was: the threads benchmarks can only scale on
    // free cores.
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, f)) benchmark::AddCustomContext("kivdb.load_average", std::strtok(line, " "));
        std::fclose(f);
    }
    benchmark::AddCustomContext("kivdb.floor", "read the description file whole and count its line feeds with memchr");
    for (int n : kivdb_bench::Sizes())
        benchmark::AddCustomContext("kivdb.floor_ns." + std::to_string(n),
                                    std::to_string(kivdb_bench::FloorSeconds(n) * 1e9));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kivdb_bench::FinishRun();
    return 0;
}
