#!/usr/bin/env python3
"""Peak memory of every kivdb command on a large description.

    bench/command_memory.py KIVDB MAKE_DIALOG [--widgets N] [--markdown FILE]
    bench/command_memory.py KIVDB MAKE_DIALOG --nested N [--repeat R]

writes the benchmark dialog of N widgets (100,000 by default) with its
catalogs into a fresh directory, runs each command once on it as a whole
process (output thrown away, nothing written in place) and takes the
process's peak resident set from the system. The target: no command above
5 times the description file's size plus 20 MiB. Prints a Markdown table
(and writes it to FILE) and exits 1 when a command misses the target or
fails.

With --nested the description is N frames each inside the one before (no
catalogs), the shape whose keys and indents grow with the depth; each
command runs R times (3 by default) and its time is given as the median
and the range of the runs.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

FACTOR = 5
SPARE = 20 << 20


def commands(kivdb, directory, name, first_frame="Section1"):
    """(label, argv) for every command."""
    dlg = os.path.join(directory, name + ".KivDlg")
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


def write_nested(directory, depth):
    """A dialog holding `depth` frames, each inside the one before; its name."""
    name = "Nested%d" % depth
    with open(os.path.join(directory, name + ".KivDlg"), "w") as out:
        out.write("KivDlgDialog %s\n{\n  WIDTH = 400;\n  HEIGHT = 300;\n}\n" % name)
        for i in range(1, depth + 1):
            father = name if i == 1 else "F%d" % (i - 1)
            out.write("KivDlgFrame F%d\n{\n  FATHER = %s;\n  STYLE = KivDlgGridLayout;\n"
                      "  GRID = { 0, 0, 1, 1, KIVGRID_4SIDES };\n  COLRES = { 0 };\n}\n" % (i, father))
    return name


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
    parser.add_argument("--nested", type=int)
    parser.add_argument("--repeat", type=int, default=3)
    options = parser.parse_args()
    if options.nested:
        return nested(options)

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


def nested(options):
    """Peak memory and time of every command on a description nested --nested deep."""
    work = tempfile.mkdtemp(prefix="kivdb_nested_")
    try:
        name = write_nested(work, options.nested)
        size = os.path.getsize(os.path.join(work, name + ".KivDlg"))
        lines = [
            "| Command (%s nested frames, description %.1f MB) | peak (MiB) | x description | time (s), median | range |"
            % (format(options.nested, ","), size / 1e6),
            "|---|---:|---:|---:|---|",
        ]
        for label, argv in commands(options.kivdb, work, name, "F1"):
            peaks, times, statuses = [], [], set()
            for _ in range(options.repeat):
                start = time.monotonic()
                peak, status = peak_of(argv)
                times.append(time.monotonic() - start)
                peaks.append(peak)
                statuses.add(status)
            times.sort()
            shown = "`kivdb %s`" % label + ("" if statuses <= {0, 1} else " (exit %s)" % sorted(statuses))
            lines.append("| %s | %.1f | %.2f | %.2f | %.2f-%.2f |"
                         % (shown, max(peaks) / 2**20, max(peaks) / size, times[len(times) // 2], times[0], times[-1]))
        text = "\n".join(lines) + "\n"
        sys.stdout.write(text)
        if options.markdown:
            with open(options.markdown, "w") as out:
                out.write(text)
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
