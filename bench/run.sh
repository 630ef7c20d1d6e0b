#!/bin/sh
# Builds the benchmarks in Release (-O2), runs them all and writes the
# report: build/bench/results-P.json (Google Benchmark's JSON, one file a
# pass), build/bench/report.md (tables and targets), the results section of
# docs/PERFORMANCE.md and the plot docs/performance.svg.
#
# The benchmark program runs five times over (KIVDB_BENCH_PASSES), each pass
# one repetition of every benchmark, the sizes of one benchmark one after the
# other. A ratio of two sizes then compares two figures taken seconds apart:
# this machine's speed can drift by half within minutes, which would show in
# a ratio of figures taken minutes apart, and a burst of load spoils one pass
# rather than every repetition of one benchmark. Each benchmark first runs a
# tenth of a second unmeasured (docs/PERFORMANCE.md says why). The report
# gives medians, and beside the targets the spread of the passes. Extra
# arguments go to kivdb_bench after these defaults, so they override them
# (for example --benchmark_filter=Load). Last, bench/command_memory.py
# measures every command's peak memory.
set -eu
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DKIVDB_BUILD_TESTS=OFF -DKIVDB_BUILD_TOOLS=ON -DKIVDB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target kivdb_bench kivdb_make_dialog
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
passes=${KIVDB_BENCH_PASSES:-5}
rm -f "$build"/results.json "$build"/results-*.json
pass=1
while [ "$pass" -le "$passes" ]; do
  echo "pass $pass of $passes" >&2
  "$build/bench/kivdb_bench" --benchmark_out="$build/results-$pass.json" --benchmark_out_format=json \
    --benchmark_repetitions=1 --benchmark_min_time=0.2 --benchmark_min_warmup_time=0.1 \
    --benchmark_context=cpu="${cpu:-unknown}" \
    --benchmark_context=os="$(uname -sr)" \
    --benchmark_context=compiler="$(${CXX:-c++} --version | head -n 1)" "$@"
  pass=$((pass + 1))
done
# The plot needs matplotlib (Debian: python3-matplotlib); prefer a Python
# that has it over one earlier on PATH that does not.
python=${PYTHON:-python3}
if ! "$python" -c 'import matplotlib' 2>/dev/null && [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi
"$python" bench/plot.py "$build"/results-*.json --svg docs/performance.svg --doc docs/PERFORMANCE.md \
  | tee "$build/report.md"
# Every command's peak memory on the dialog of 100,000 widgets, held to five
# times the description plus 20 MiB; the table follows the report.
if [ -x "$build/tools/kivdb" ]; then
  "$python" bench/command_memory.py "$build/tools/kivdb" "$build/bench/kivdb_make_dialog" | tee -a "$build/report.md"
fi
