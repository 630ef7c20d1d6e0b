#!/bin/sh
# Builds the benchmarks in Release (-O2), runs them all and writes the
# report: build/bench/results.json (Google Benchmark's JSON),
# build/bench/report.md (tables and targets), the results section of
# docs/PERFORMANCE.md and the plot docs/performance.svg.
#
# Every benchmark runs five times, its runs interleaved at random with the
# others' so that a burst of load on a shared machine spoils one run of
# several benchmarks rather than every run of one; the medians are
# reported, with the spread of the repetitions beside the targets. Extra
# arguments go to kivdb_bench after these defaults, so they override them
# (for example --benchmark_filter=Load or --benchmark_repetitions=1).
set -eu
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DKIVDB_BUILD_TESTS=OFF -DKIVDB_BUILD_TOOLS=ON -DKIVDB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target kivdb_bench
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
"$build/bench/kivdb_bench" --benchmark_out="$build/results.json" --benchmark_out_format=json \
  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true --benchmark_min_time=0.2 \
  --benchmark_context=cpu="${cpu:-unknown}" \
  --benchmark_context=os="$(uname -sr)" \
  --benchmark_context=compiler="$(${CXX:-c++} --version | head -n 1)" "$@"
# The plot needs matplotlib (Debian: python3-matplotlib); prefer a Python
# that has it over one earlier on PATH that does not.
python=${PYTHON:-python3}
if ! "$python" -c 'import matplotlib' 2>/dev/null && [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi
"$python" bench/plot.py "$build/results.json" --svg docs/performance.svg --doc docs/PERFORMANCE.md \
  | tee "$build/report.md"
