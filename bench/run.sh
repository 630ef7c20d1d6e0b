#!/bin/sh
# Builds the benchmarks in Release (-O2), runs them all and writes the
# report: build/bench/results.json (Google Benchmark's JSON),
# build/bench/report.md (tables and targets) and docs/performance.svg.
# Extra arguments go to kivdb_bench (for example --benchmark_filter=Load).
set -eu
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DKIVDB_BUILD_TESTS=OFF -DKIVDB_BUILD_TOOLS=ON -DKIVDB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target kivdb_bench
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
"$build/bench/kivdb_bench" --benchmark_out="$build/results.json" --benchmark_out_format=json \
  --benchmark_context=cpu="${cpu:-unknown}" \
  --benchmark_context=os="$(uname -sr)" \
  --benchmark_context=compiler="$(${CXX:-c++} --version | head -n 1)" "$@"
python3 bench/plot.py "$build/results.json" --svg docs/performance.svg | tee "$build/report.md"
