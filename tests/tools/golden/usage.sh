# Usage errors exit 2 with a one-line hint; help and version exit 0.
kivdb
kivdb frobnicate
kivdb check
kivdb generate bogus examples/Settings.KivDlg
kivdb fmt --check -i examples/Settings.KivDlg
kivdb layout -i examples/Settings.KivDlg Identity
kivdb catalogs -i examples/Settings.KivDlg
kivdb show --catalogs --no-catalogs examples/Settings.KivDlg
kivdb show examples/Settings.KivDlg extra
kivdb --version
kivdb --help
kivdb check --help
kivdb catalogs --help
# Output that cannot be written is a failure, not a success.
"$kivdb_binary" show examples/Settings.KivDlg >/dev/full 2>&1
echo "show to a full device: exit $?"
# --version after a subcommand; `kivdb help CMD` is `kivdb CMD --help`.
kivdb fmt --version
kivdb help fmt
cmp <("$kivdb_binary" help) <("$kivdb_binary" --help) && echo "kivdb help: the same as kivdb --help"
for command in check show generate build layout catalogs help; do
    cmp <("$kivdb_binary" help $command) <("$kivdb_binary" $command --help) && echo "kivdb help $command: the same as kivdb $command --help"
done
kivdb help bogus
# -q: errors only.
kivdb catalogs -q data/Shop.KivDlg
