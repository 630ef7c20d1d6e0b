#!/usr/bin/env python3
"""Peak memory of every kivdb command on a large description.

    bench/command_memory.py KIVDB MAKE_DIALOG [--widgets N] [--markdown FILE]

writes the benchmark dialog of N widgets (100,000 by default) with its
catalogs into a fresh directory, runs each command once on it as a whole
process (output thrown away, nothing written in place) and takes the
process's peak resident set from the system. The target: no command above
5 times the description file's size plus 20 MiB. Prints a Markdown table
(and writes it to FILE) and exits 1 when a command misses the target or
fails.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

FACTOR = 5
SPARE = 20 << 20


def commands(kivdb, directory, name):
    """(label, argv) for every command."""
    dlg = os.path.join(directory, name + ".KivDlg")
    first_frame = "Section1"
    runs = [("check", ["check", dlg]), ("show", ["show", dlg]), ("fmt", ["fmt", dlg])]
    runs += [("generate " + k, ["generate", k, dlg]) for k in ("code", "header", "destructor", "nls", "rsc", "save")]
    runs += [
        ("build", ["build", dlg]),
        ("layout", ["layout", dlg, first_frame]),
        ("preview", ["preview", dlg]),
        ("catalogs", ["catalogs", dlg]),
        ("catalogs --update", ["catalogs", "--update", dlg]),
    ]
    return [(label, [kivdb] + args) for label, args in runs]


def peak_of(argv):
    """The peak resident set of one run of argv, in bytes, and its exit status."""
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        try:
            os.execv(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    return usage.ru_maxrss * 1024, os.waitstatus_to_exitcode(status)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kivdb")
    parser.add_argument("make_dialog")
    parser.add_argument("--widgets", type=int, default=100000)
    parser.add_argument("--markdown")
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="kivdb_memory_")
    try:
        name = "Form%d" % options.widgets
        subprocess.run([options.make_dialog, str(options.widgets), work], check=True, stdout=subprocess.DEVNULL)
        size = os.path.getsize(os.path.join(work, name + ".KivDlg"))
        limit = FACTOR * size + SPARE
        lines = [
            "| Command (%s widgets, description %.1f MB) | peak (MiB) | x description | limit %d x + 20 MiB |"
            % (format(options.widgets, ","), size / 1e6, FACTOR),
            "|---|---:|---:|---|",
        ]
        missed = 0
        for label, argv in commands(options.kivdb, work, name):
            peak, status = peak_of(argv)
            # A check that finds problems exits 1; anything else is a failure.
            ran = status == 0 or (status == 1 and label.startswith(("check", "catalogs")))
            verdict = "met" if ran and peak <= limit else ("**failed (%d)**" % status if not ran else "**missed**")
            missed += verdict != "met"
            lines.append("| `kivdb %s` | %.1f | %.2f | %s |" % (label, peak / 2**20, peak / size, verdict))
        lines.append("")
        lines.append("%d of %d commands within %d x the description plus 20 MiB (%.1f MiB)."
                     % (len(lines) - 3 - missed, len(lines) - 3, FACTOR, limit / 2**20))
        text = "\n".join(lines) + "\n"
        sys.stdout.write(text)
        if options.markdown:
            with open(options.markdown, "w") as out:
                out.write(text)
        return 1 if missed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
