#!/usr/bin/env bash
# Runs one golden case of the kivdb command.
#   run_case.sh KIVDB CASE.sh SOURCE_DIR WORK_DIR
# The case script runs in WORK_DIR, which holds fresh copies of examples/
# (as examples/) and tests/data/tools/ (as data/), so cases may rewrite
# files. Each `kivdb` call in it prints its stdout, then its stderr after a
# "--- stderr" line, then "--- exit N". The whole output must equal CASE.out
# byte for byte; with KIVDB_UPDATE_GOLDEN=1 CASE.out is rewritten instead.
# Each call is announced by a "$ kivdb ARGS" line. A case that exits 77 is
# skipped.
set -u
kivdb_binary=$1
case_script=$2
source_dir=$3
work=$4
expected=${case_script%.sh}.out

rm -rf "$work"
mkdir -p "$work/.capture"
cp -R "$source_dir/examples" "$work/examples"
cp -R "$source_dir/tests/data/tools" "$work/data"
unset KivMsgCatalogPath NO_COLOR
export LC_ALL=C

kivdb() {
    echo "\$ kivdb $*"
    "$kivdb_binary" "$@" >"$work/.capture/out" 2>"$work/.capture/err"
    local status=$?
    cat "$work/.capture/out"
    if [ -s "$work/.capture/err" ]; then
        echo "--- stderr"
        cat "$work/.capture/err"
    fi
    echo "--- exit $status"
}

actual="$work/.capture/actual"
(cd "$work" && source "$case_script") >"$actual" 2>&1
# A case that cannot run here says so with 77 (a skip for CTest).
[ $? = 77 ] && exit 77

if [ "${KIVDB_UPDATE_GOLDEN:-}" = 1 ]; then
    cp "$actual" "$expected"
    echo "rewrote $expected"
    exit 0
fi
if [ ! -f "$expected" ]; then
    echo "no expected output $expected; the actual output is in $actual"
    exit 1
fi
if ! cmp -s "$expected" "$actual"; then
    cp "$actual" "${expected%.out}.actual"
    diff -u "$expected" "$actual"
    exit 1
fi
exit 0
