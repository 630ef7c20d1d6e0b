#!/usr/bin/env bash
# Runs every test program under Valgrind's memcheck: any invalid read or
# write, use of an uninitialised value or definite/indirect leak fails.
# The cases of 100,000 nodes are skipped (KIVDB_SKIP_LARGE), which take
# minutes under Valgrind and cover nothing the other cases do not.
#
#   tests/hostile/valgrind.sh [build-dir]     (default build/valgrind)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/valgrind}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" \
  -DKIVDB_BUILD_BENCH=OFF -DKIVDB_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j"$jobs"

mkdir -p "$build/valgrind"
export KIVDB_SKIP_LARGE=1
programs=$(find "$build/tests" -maxdepth 2 -type f -name 'test_*' -perm -u+x | sort)
status=0
for program in $programs; do
  name=$(basename "$program")
  echo "== $name"
  if ! valgrind --tool=memcheck --suppressions=tests/hostile/valgrind.supp --leak-check=full --show-leak-kinds=definite,indirect \
      --errors-for-leak-kinds=definite,indirect --track-origins=yes --error-exitcode=99 \
      --log-file="$build/valgrind/$name.log" "$program" --gtest_brief=1 > "$build/valgrind/$name.out" 2>&1; then
    status=1
    tail -n 30 "$build/valgrind/$name.out"
    grep -A 20 -m 3 -E 'Invalid|uninitialised|definitely lost|indirectly lost' "$build/valgrind/$name.log" || true
  fi
  grep -E 'ERROR SUMMARY|definitely lost' "$build/valgrind/$name.log" | sed "s/^==[0-9]*==/  /"
done
exit "$status"
