#include "bench/bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace kivdb_bench {

namespace {

std::vector<int> sizes = {100, 1000, 10000, 100000};
std::map<int, SizedDialog> dialogs;
struct FloorMeasure {
    double initial = 0;   // at the start of the run
    double recent = 0;    // the latest measurement
    std::chrono::steady_clock::time_point at;
};
std::map<int, FloorMeasure> floors;
constexpr std::chrono::seconds kFloorAge{3};
std::string run_directory;

// One sample of the floor: passes repeated for at least 5 ms, per pass.
double FloorSample(const std::string& path) {
    using clock = std::chrono::steady_clock;
    long long passes = 0, lines = 0;
    auto start = clock::now();
    double elapsed = 0;
    do {
        lines += ReadAndCountLines(path);
        ++passes;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < 0.005);
    benchmark::DoNotOptimize(lines);
    return elapsed / static_cast<double>(passes);
}

// The median of some samples, after one pass that brings the file into the
// page cache.
double MeasureFloor(const std::string& path, int count) {
    ReadAndCountLines(path);
    std::vector<double> samples;
    for (int i = 0; i < count; ++i) samples.push_back(FloorSample(path));
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

void LimitSizes(int largest) {
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [&](int n) { return n > largest; }), sizes.end());
}

const std::vector<int>& Sizes() { return sizes; }

long long ReadAndCountLines(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    std::size_t room = static_cast<std::size_t>(size > 0 ? size : 0);
    // Storage as a loader would take it: not cleared before the read.
    auto text = std::make_unique_for_overwrite<char[]>(room + 1);
    std::size_t got = 0;
    while (got < room) {
        ssize_t n = ::read(fd, text.get() + got, room - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    long long lines = 0;
    const char* p = text.get();
    const char* end = p + got;
    while (p < end) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!lf) break;
        ++lines;
        p = static_cast<const char*>(lf) + 1;
    }
    return lines;
}

bool PrepareRun() {
    std::string base = std::filesystem::temp_directory_path().string() + "/kivdb_bench_XXXXXX";
    if (!::mkdtemp(base.data())) {
        std::perror("kivdb_bench: mkdtemp");
        return false;
    }
    run_directory = base;
    ::setenv("KivMsgCatalogPath", run_directory.c_str(), 1);
    for (int n : sizes) {
        SizedDialog d;
        d.widgets = n;
        d.name = "Form" + std::to_string(n);
        d.directory = run_directory;
        d.file = run_directory + "/" + d.name + ".KivDlg";
        d.dialog = MakeBenchDialog(d.name, n);
        if (!WriteBenchDialog(d.dialog, d.directory, d.name)) {
            std::fprintf(stderr, "kivdb_bench: cannot write the dialogs into %s\n", run_directory.c_str());
            return false;
        }
        dialogs[n] = std::move(d);
    }
    for (int n : sizes) {
        double seconds = MeasureFloor(dialogs[n].file, 15);
        floors[n] = FloorMeasure{seconds, seconds, std::chrono::steady_clock::now()};
    }
    return true;
}

void FinishRun() {
    if (run_directory.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(run_directory, ignored);
}

const SizedDialog& DialogOf(int widgets) { return dialogs.at(widgets); }

double FloorSeconds(int widgets) { return floors.at(widgets).initial; }

double RecentFloorSeconds(int widgets) {
    FloorMeasure& f = floors.at(widgets);
    auto now = std::chrono::steady_clock::now();
    if (now - f.at > kFloorAge) {
        f.recent = MeasureFloor(DialogOf(widgets).file, 5);
        f.at = std::chrono::steady_clock::now();
    }
    return f.recent;
}

void Report(benchmark::State& state, const Stopwatch& watch) {
    int n = static_cast<int>(state.range(0));
    const SizedDialog& d = DialogOf(n);
    double iterations = static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(d.dialog.description.size()));
    state.counters["widgets"] = n;
    if (iterations > 0) {
        double per_pass = watch.Total() / iterations;
        state.counters["x_floor"] = per_pass / RecentFloorSeconds(n);
        state.counters["ns_per_widget"] = per_pass * 1e9 / n;
    }
}

benchmark::internal::Benchmark* AtEverySize(benchmark::internal::Benchmark* b) {
    for (int n : sizes) b->Arg(n);
    return b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

}  // namespace kivdb_bench
