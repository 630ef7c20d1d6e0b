// What every benchmark shares: the sizes, the generated dialogs on disk, the
// floor of each size and the timing that turns into the reported counters.
//
// Every benchmark times its measured part itself (manual time), so set-up
// and clean-up of an iteration stay outside the figures, and reports for its
// size N: widgets/s, description bytes/s (bytes_per_second) and x_floor, its
// time as a multiple of the floor of the same N (reading the description file
// into memory and counting its line feeds with memchr). The floors are
// measured at the start of the run and again whenever the last measurement
// of a size is more than a few seconds old, so that a slow change in the
// machine's load cancels out of the ratios. Ratios to the floor hold on any
// machine.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/dialog_maker.h"

namespace kivdb_bench {

// The sizes every benchmark runs at, in widgets.
const std::vector<int>& Sizes();
// Drops the sizes above `largest` (before PrepareRun and registration).
void LimitSizes(int largest);

// A generated dialog: its texts and where they are on disk.
struct SizedDialog {
    int widgets = 0;
    std::string name;       // description (and catalog) name
    std::string directory;  // holds name.KivDlg, name.KivMsg, name.KivRsc
    std::string file;       // the description file
    KivBenchDialog dialog;
};

// Writes the dialogs of every size into a fresh temporary directory, sets
// KivMsgCatalogPath to it and measures the floors. False when it fails.
bool PrepareRun();
// Removes the temporary directory.
void FinishRun();

const SizedDialog& DialogOf(int widgets);
// Seconds of one floor pass at this size: at the start of the run, and the
// latest measurement (renewed when it is more than a few seconds old).
double FloorSeconds(int widgets);
double RecentFloorSeconds(int widgets);
// One floor pass: reads the file whole and counts its line feeds.
long long ReadAndCountLines(const std::string& path);

// Times the measured part of each iteration.
class Stopwatch {
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    // Ends the measured part of this iteration and hands its time to the
    // benchmark.
    void Stop(benchmark::State& state) {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        total_ += seconds;
        state.SetIterationTime(seconds);
    }
    double Total() const { return total_; }

private:
    std::chrono::steady_clock::time_point start_;
    double total_ = 0;
};

// Sets the counters every benchmark reports, from the size in range(0).
void Report(benchmark::State& state, const Stopwatch& watch);

// Registers a benchmark at every size, timed manually.
benchmark::internal::Benchmark* AtEverySize(benchmark::internal::Benchmark* b);

}  // namespace kivdb_bench
