#!/usr/bin/env bash
# Runs every test program of a build (with the kivdb command: the
# generated-code tests need it) under Valgrind's memcheck, several at a
# time: any
# invalid read or write, use of an uninitialised value or definite or
# indirect leak fails. The cases of 100,000 nodes are skipped
# (KIVDB_SKIP_LARGE): they take minutes under Valgrind and cover nothing the
# other cases do not.
#
#   tests/hostile/valgrind.sh [build-dir]     (default build/valgrind)
#
# A build directory that is configured already (CI passes the default
# preset's, optimised with debug information) is built as it is, so that
# memcheck costs no build of its own; any other is configured for it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/valgrind}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" \
    -DKIVDB_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$jobs"

logs="$build/valgrind"
mkdir -p "$logs"
export KIVDB_SKIP_LARGE=1 logs

# memcheck PROGRAM [ARGUMENTS...]: a test program (GoogleTest's brief output
# unless arguments are given, as for a corpus replay).
memcheck() {
  local program=$1 name
  shift
  [ $# -gt 0 ] || set -- --gtest_brief=1
  name=$(basename "$program")
  if valgrind --tool=memcheck --suppressions=tests/hostile/valgrind.supp \
      --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
      --track-origins=yes --error-exitcode=99 --log-file="$logs/$name.log" \
      "$program" "$@" > "$logs/$name.out" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name (see $logs/$name.log and $logs/$name.out)"
    return 1
  fi
}
export -f memcheck

find "$build/tests" -maxdepth 2 -type f -name 'test_*' -perm -u+x | sort |
  xargs -P "$jobs" -I{} bash -c 'memcheck "$1"' _ {}

# The rewriting subcommands' corpus, replayed in process.
replay=$build/tests/tools/replay_rewrite
if [ -x "$replay" ]; then
  memcheck "$replay" fuzz/corpus/rewrite
fi
