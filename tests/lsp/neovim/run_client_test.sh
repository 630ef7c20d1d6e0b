#!/bin/bash
# Runs the Neovim client test on a copy of the Settings example.
# Usage: run_client_test.sh KIVDB SOURCE_DIR WORK_DIR
set -eu
kivdb=$1 source_dir=$2 work=$3
if ! command -v nvim >/dev/null 2>&1; then
  echo "neovim client test: nvim is not installed (Debian package neovim); the test cannot run" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/fr"
cp "$source_dir"/examples/Settings.KivDlg "$source_dir"/examples/Settings.KivMsg "$source_dir"/examples/Settings.KivRsc "$work"/
cp "$source_dir"/examples/fr/Settings.* "$work"/fr/
export KIVDB="$kivdb" KIVDB_WORK="$work"
# No user configuration, no shada, no swap files.
exec nvim --headless --clean -n -i NONE -c "luafile $source_dir/tests/lsp/neovim/client_test.lua"
