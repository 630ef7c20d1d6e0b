# `kivdb studio` runs the studio's own program (installed as a helper of the
# command) in its place, with its arguments as they stand: the help, the
# usage errors and the exit statuses are the studio's.
kivdb studio --help
cmp <("$kivdb_binary" help studio) <("$kivdb_binary" studio --help) && echo "kivdb help studio: the same as kivdb studio --help"
kivdb studio --bogus
kivdb studio --port 99999
kivdb studio --version
kivdb studio -q --color never missing.KivDlg
kivdb studio -- --help

# The server runs in the process kivdb was started as; SIGTERM stops it
# cleanly.
"$kivdb_binary" studio --port 0 examples/Settings.KivDlg >served 2>&1 &
server=$!
for _ in $(seq 100); do
    grep -q open served && break
    sleep 0.1
done
echo "\$ kivdb studio --port 0 examples/Settings.KivDlg"
sed -E 's|127\.0\.0\.1:[0-9]+/\?token=[0-9a-f]{32}$|127.0.0.1:PORT/?token=TOKEN|' served
echo "process: $(basename "$(readlink /proc/$server/exe)")"
kill -TERM $server
wait $server
echo "--- exit $?"

# Without the studio's program, or with one that cannot run: one error
# line naming where it was looked for, exit 1. The copy of kivdb has the
# installation's libraries, not its studio.
prefix=$(cd "$(dirname "$kivdb_binary")/.." && pwd)
mkdir -p alone/bin
cp "$kivdb_binary" alone/bin/kivdb
for entry in "$prefix"/*; do
    case $(basename "$entry") in bin | libexec) ;; *) ln -s "$entry" alone/ ;; esac
done
alone() {
    (kivdb_binary=$PWD/alone/bin/kivdb; kivdb "$@") | sed "s|$PWD/|WORK/|g"
}
alone studio --help
alone help studio
echo 'not a program' >alone/bin/kivdb-studio
alone studio examples/Settings.KivDlg
