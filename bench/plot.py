#!/usr/bin/env python3
"""Turns kivdb_bench's JSON output into the tables, the target check and the plot.

    python3 bench/plot.py RESULTS.json [MORE.json ...] [--svg docs/performance.svg] [--strict]

Prints, in Markdown, the machine, the time per widget and the ratio to the
floor of every benchmark at every size, the name lookups, the threads, the
memory figures and the targets with their verdicts and the spread of the
repetitions (of every file given: several runs pool their repetitions);
writes the plot of time per widget against N (log scales, one panel per
group of benchmarks), of the threads and of the lookups as an SVG. Exits 0 whatever the
verdicts unless --strict is given (then 1 when a target is missed): this is a
report, not a timed test.
"""

import argparse
import io
import json
import re
import sys
from collections import defaultdict
from contextlib import redirect_stdout

# Panels of the plot and the order of the table.
GROUPS = [
    ("Reading", ["Floor", "LoadStructure", "LoadCatalogs", "LoadCatalogsCold", "ReleaseTree"]),
    ("Generating", ["ReferenceWalk", "GenerateCode", "GenerateHeader", "GenerateDestructor",
                    "GenerateNLSResource", "GenerateRSCResource", "GenerateSaveFormat"]),
    ("Building", ["BuildAndFind", "DestroyDialog"]),
    ("Layout grid and catalogs", ["GridFill", "GridClean", "SetLayoutFromGrid",
                                  "CatalogsCheck", "CatalogsMerge"]),
    ("Whole processes", ["ProcessFloor", "ProcessCheck", "CheckText"]),
]
MEMORY = ["MemoryStructure", "MemoryCatalogs"]
LOOKUPS = "FindByName"  # its own sizes, up to 1 000 000 names
# The same lookups in a random order: the table's worst case, shown beside
# them with no target.
LOOKUPS_SHUFFLED = "FindByNameShuffled"
LOOKUP_FAMILIES = (LOOKUPS, LOOKUPS_SHUFFLED)
LOOKUP_FROM, LOOKUP_TO, LOOKUP_LIMIT = 1000, 1000000, 1.5
MARGIN_LIMIT = 1.3  # per widget, 100 000 against 1 000, for the outputs a designer waits for
MARGINS = ["GenerateCode", "GenerateSaveFormat"]
STUDIO_EDIT_LIMIT = 2  # a one-widget edit's round trip, 10 000 widgets against 1 000
THREAD_SPEEDUP = (8, 6.0)
THREADS_WIDGETS = 10000  # at 8 threads, at least 6 times one thread's, given 8 free cores
REFERENCES = ["Floor", "ReferenceWalk"]  # no library code: not held to the targets
LINEAR_FROM, LINEAR_TO, LINEAR_LIMIT = 1000, 100000, 1.5
TREE_LIMIT = 1024  # bytes per widget
FATHER_ENTRY_LIMIT = 256  # bytes per widget of the father table at the load's peak


def load(paths):
    """Gives the context, family -> N -> result (the median of every
    repetition of every file), family -> N -> [repetitions] and the threads
    benchmarks, family -> threads -> [items_per_second]."""
    context = {}
    reps = defaultdict(lambda: defaultdict(list))
    threads = defaultdict(lambda: defaultdict(list))
    for file_index, path in enumerate(paths):
        with open(path) as f:
            data = json.load(f)
        context = context or dict(data.get("context", {}))
        context.setdefault("kivdb.load_averages", []).append(data.get("context", {}).get("kivdb.load_average", "?"))
        for b in data.get("benchmarks", []):
            if b.get("error_occurred") or b.get("run_type") == "aggregate":
                continue
            parts = b.get("run_name", b["name"]).split("/")
            if parts[0].startswith("Threads") and parts[-1].startswith("threads:"):
                threads[parts[0]][int(parts[-1].split(":")[1])].append(b.get("items_per_second", 0))
                continue
            if len(parts) < 2 or not parts[1].isdigit():
                continue
            b["kivdb_run"] = (file_index, b.get("repetition_index", 0))  # pairs a repetition across sizes
            reps[parts[0]][int(parts[1])].append(b)
    runs = defaultdict(dict)
    for family, by_n in reps.items():
        for n, bs in by_n.items():
            runs[family][n] = median_result(bs)
    return context, runs, reps, threads


def median_result(bs):
    """The repetition whose time is the median, with the median of every counter."""
    ordered = sorted(bs, key=lambda b: b.get("real_time", 0))
    result = dict(ordered[len(ordered) // 2])
    for key in ("ns_per_widget", "x_floor", "items_per_second", "bytes_per_second", "ns_per_lookup"):
        values = sorted(b[key] for b in bs if key in b)
        if values:
            result[key] = values[len(values) // 2] if len(values) % 2 else \
                (values[len(values) // 2 - 1] + values[len(values) // 2]) / 2
    return result


def median(values):
    values = sorted(values)
    if not values:
        return float("nan")
    mid = len(values) // 2
    return values[mid] if len(values) % 2 else (values[mid - 1] + values[mid]) / 2


def ns_per_widget(b):
    return b["ns_per_widget"] if "ns_per_widget" in b else float("nan")


def ordered_families(runs):
    known = []
    for _, names in GROUPS:
        known += [name for name in names if name in runs and name not in known]
    rest = sorted(name for name in runs if name not in known and name not in MEMORY and name not in LOOKUP_FAMILIES)
    return known + rest


def number(value, digits=3):
    if value != value:  # NaN
        return "-"
    if value >= 100:
        return f"{value:,.0f}"
    return f"{value:.{digits}g}"


def print_machine(context, runs_pooled=1):
    print("## Machine\n")
    cpu = context.get("cpu", "")
    print(f"- CPU: {cpu or 'unknown'}; {context.get('num_cpus', '?')} cores at "
          f"{context.get('mhz_per_cpu', '?')} MHz")
    caches = context.get("caches", [])
    if caches:
        text = ", ".join(f"L{c['level']} {c['type'].lower()} {c['size'] // 1024} KiB" for c in caches)
        print(f"- Caches (per core unless shared): {text}")
    for key, label in (("os", "System"), ("compiler", "Compiler"), ("date", "Date"),
                       ("kivdb.load_average", "Load average at the start (1 minute)"),
                       ("library_build_type", "Google Benchmark build")):
        if key in context:
            print(f"- {label}: {context[key]}")
    if runs_pooled > 1:
        print(f"- Passes pooled: {runs_pooled}, at load averages of {', '.join(context['kivdb.load_averages'])} "
              "at their starts")
    print()


def print_tables(runs, sizes):
    families = ordered_families(runs)
    header = "| Benchmark | " + " | ".join(f"N = {n:,}" for n in sizes) + " |"
    rule = "|---|" + "---:|" * len(sizes)
    print("## Time per widget (ns)\n")
    print(header)
    print(rule)
    for fam in families:
        cells = [number(ns_per_widget(runs[fam][n])) if n in runs[fam] else "-" for n in sizes]
        print(f"| {fam} | " + " | ".join(cells) + " |")
    print("\n## Time as a multiple of the floor of the same N\n")
    print(header)
    print(rule)
    for fam in families:
        cells = [number(runs[fam][n].get("x_floor", float("nan"))) if n in runs[fam] else "-" for n in sizes]
        print(f"| {fam} | " + " | ".join(cells) + " |")
    print("\n## Throughput at the largest size\n")
    largest = sizes[-1]
    print("| Benchmark | widgets/s | description MB/s |")
    print("|---|---:|---:|")
    for fam in families:
        b = runs[fam].get(largest)
        if b:
            print(f"| {fam} | {b.get('items_per_second', 0):,.0f} | {b.get('bytes_per_second', 0) / 1e6:,.1f} |")
    print()


def print_memory(runs, sizes):
    present = [m for m in MEMORY if m in runs]
    if not present:
        return
    print("## Memory of a loaded tree (counting allocator)\n")
    print("Beyond the tree, a load holds the text of the file and its father table (one entry per node, "
          "dropped at the end of the load); the rest of the peak is that table. A released tree's node "
          "slabs are kept for the next load (up to 64 MiB); the last columns are what was kept and what "
          "was left once `KivDBNodePool::Trim` gave the kept slabs back (on the heap, and mapped from the system "
          "for nodes).\n")
    print("| Load | N | tree bytes / widget | allocations / widget | file bytes | peak beyond tree (bytes) "
          "| peak beyond tree − text, per widget | node slabs kept | left after release and trim | mapped after trim |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for m in present:
        for n in sizes:
            b = runs[m].get(n)
            if not b:
                continue
            beyond, file_bytes = b["peak_beyond_tree_bytes"], b["file_bytes"]
            print(f"| {m[len('Memory'):]} | {n:,} | {b['tree_bytes_per_widget']:.0f} | "
                  f"{b['tree_allocations_per_widget']:.1f} | {file_bytes:,.0f} | {beyond:,.0f} | "
                  f"{(beyond - file_bytes) / n:.0f} | {b.get('node_slabs_kept_bytes', 0):,.0f} | "
                  f"{b['bytes_left_after_release']:,.0f} | {b.get('mapped_after_trim', 0):,.0f} |")
    print()


def print_lookups(runs):
    by_n = runs.get(LOOKUPS)
    if not by_n:
        return
    ns = sorted(by_n)
    print("## Name lookups (`GetDialog`'s table alone)\n")
    print("| ns per lookup, names | " + " | ".join(f"{n:,}" for n in ns) + " |")
    print("|---|" + "---:|" * len(ns))
    labels = {LOOKUPS: "in registration order", LOOKUPS_SHUFFLED: "in a random order (no target)"}
    for fam in LOOKUP_FAMILIES:
        row = runs.get(fam, {})
        if row:
            cells = [number(row[n].get("ns_per_lookup", float("nan"))) if n in row else "-" for n in ns]
            print(f"| {labels[fam]} | " + " | ".join(cells) + " |")
    print()


def free_cores(context):
    try:
        return int(context.get("num_cpus", 0)) - float(context.get("kivdb.load_average", "nan"))
    except ValueError:
        return float("nan")


def print_threads(threads, context):
    if not threads:
        return
    counts = sorted({t for fam in threads.values() for t in fam})
    print("## Threads: passes per second in all\n")
    print(f"Each thread loads, saves or builds objects of its own (the dialog of "
          f"{THREADS_WIDGETS:,} widgets); {context.get('num_cpus', '?')} cores, load average "
          f"{', '.join(context.get('kivdb.load_averages', [context.get('kivdb.load_average', '?')]))} at the "
          f"start of the run. In brackets: times one thread's.\n")
    print("| Benchmark | " + " | ".join(f"{t} thread{'s' if t > 1 else ''}" for t in counts) + " |")
    print("|---|" + "---:|" * len(counts))
    for fam in sorted(threads):
        one = median(threads[fam].get(1, []))
        cells = []
        for t in counts:
            v = median(threads[fam].get(t, []))
            cells.append("-" if v != v else f"{v:,.0f} ({v / one:.1f})" if one else f"{v:,.0f}")
        print(f"| {fam} | " + " | ".join(cells) + " |")
    print()


def check_targets(runs, reps=None, threads=None, context=None):
    """Gives (description, measured, met) rows."""
    rows = []

    def x_floor(fam, n):
        return runs.get(fam, {}).get(n, {}).get("x_floor")

    reps = reps or {}

    def per_unit(fam, n, b):
        if fam in LOOKUP_FAMILIES:
            return b.get("ns_per_lookup", float("nan"))
        return ns_per_widget(b)

    def spread(fam, lo, hi, limit, under=None):
        """The ratio of each repetition at `hi` to the same repetition at
        `lo` (of the family `under` at `lo` where given): their median, the
        spread shown and whether every one holds. A repetition's sizes are
        measured seconds apart, so its ratio is the one the machine's drift
        spoils least."""
        lower = under or fam
        a = {r["kivdb_run"]: r for r in reps.get(lower, {}).get(lo, [])}
        b = {r["kivdb_run"]: r for r in reps.get(fam, {}).get(hi, [])}
        ratios = [per_unit(fam, hi, b[k]) / per_unit(lower, lo, a[k]) for k in a if k in b]
        ratios = [r for r in ratios if r == r]
        if len(ratios) < 2:
            return None, "", True
        met = sum(1 for r in ratios if r <= limit)
        return (median(ratios), f" (repetitions {min(ratios):.2f}–{max(ratios):.2f}, {met} of {len(ratios)} within)",
                met == len(ratios))

    for fam in ordered_families(runs):
        if fam in REFERENCES or fam.startswith("Process"):
            continue
        a, b = runs[fam].get(LINEAR_FROM), runs[fam].get(LINEAR_TO)
        if a and b:
            limit = MARGIN_LIMIT if fam in MARGINS else LINEAR_LIMIT
            # Met only when every repetition holds, not the median alone.
            paired, shown, every = spread(fam, LINEAR_FROM, LINEAR_TO, limit)
            ratio = paired or per_unit(fam, LINEAR_TO, b) / per_unit(fam, LINEAR_FROM, a)
            rows.append((f"linear: {fam} per widget at {LINEAR_TO:,} / at {LINEAR_FROM:,} <= {limit}",
                         f"{ratio:.2f}{shown}", ratio <= limit and every))
    for fam in LOOKUP_FAMILIES:
        lookups = runs.get(fam, {})
        if LOOKUP_FROM not in lookups or LOOKUP_TO not in lookups:
            continue
        ratio = lookups[LOOKUP_TO]["ns_per_lookup"] / lookups[LOOKUP_FROM]["ns_per_lookup"]
        what = f"{fam} per lookup at {LOOKUP_TO:,} names / at {LOOKUP_FROM:,}"
        if fam == LOOKUPS_SHUFFLED:
            rows.append((f"(reference, no target) {what}", f"{ratio:.2f}", None))
        else:
            paired, shown, every = spread(fam, LOOKUP_FROM, LOOKUP_TO, LOOKUP_LIMIT)
            ratio = paired or ratio
            rows.append((f"lookups: {what} <= {LOOKUP_LIMIT}", f"{ratio:.2f}{shown}",
                         ratio <= LOOKUP_LIMIT and every))

    def like_with_like(fam, under, what):
        """`fam` at the largest size within 1.5 times `under` there, pass by pass."""
        measured, base = runs.get(fam, {}).get(LINEAR_TO), runs.get(under, {}).get(LINEAR_TO)
        if measured and base:
            paired, shown, every = spread(fam, LINEAR_TO, LINEAR_TO, 1.5, under=under)
            ratio = paired or per_unit(fam, LINEAR_TO, measured) / per_unit(under, LINEAR_TO, base)
            rows.append((f"{what}: {fam} at {LINEAR_TO:,} <= 1.5 x {under} in process",
                         f"{ratio:.2f}{shown}", ratio <= 1.5 and every))

    # Like with like: the command against the same read and check in process,
    # and the language server's road from a keystroke to its diagnostics,
    # through the real server over its pipes, against the same pass.
    like_with_like("ProcessCheck", "CheckText", "whole process")
    like_with_like("LspEditToDiagnostics", "LspDiagnosticPass", "language server")
    floor_process, floor = runs.get("ProcessFloor", {}).get(LINEAR_TO), runs.get("Floor", {}).get(LINEAR_TO)
    if floor_process and floor:
        rows.append((f"(reference, no target) ProcessFloor at {LINEAR_TO:,} / Floor in process",
                     f"{floor_process['real_time'] / floor['real_time']:.2f}", None))
    for fam in sorted(threads or {}):
        one = median(threads[fam].get(1, []))
        for t in sorted(threads[fam]):
            if t == 1:
                continue
            v = median(threads[fam][t]) / one
            rows.append((f"threads: {fam} at {t} threads >= 1 x one thread's", f"{v:.2f}", v >= 1))
        t, wanted = THREAD_SPEEDUP
        if t in threads[fam]:
            v = median(threads[fam][t]) / one
            free = free_cores(context or {})
            if free >= t:
                rows.append((f"threads: {fam} at {t} threads >= {wanted} x one thread's (8 free cores)",
                             f"{v:.2f}", v >= wanted))
            else:
                rows.append((f"(not judged: {free:.0f} cores free) {fam} at {t} threads >= {wanted} x one thread's",
                             f"{v:.2f}", None))
    for fam in REFERENCES:
        a, b = runs.get(fam, {}).get(LINEAR_FROM), runs.get(fam, {}).get(LINEAR_TO)
        if a and b:
            ratio = ns_per_widget(b) / ns_per_widget(a)
            rows.append((f"(reference, no target) {fam} per widget at {LINEAR_TO:,} / at {LINEAR_FROM:,}",
                         f"{ratio:.2f}", None))
    def floor_rows(fam, limit, sizes):
        """Each repetition's multiple of its own floor: the median, the spread
        and whether every one holds."""
        for n in sizes:
            values = [r["x_floor"] for r in reps.get(fam, {}).get(n, []) if "x_floor" in r]
            if not values:
                continue
            met = sum(1 for v in values if v <= limit)
            shown = f" (repetitions {min(values):.2f}–{max(values):.2f}, {met} of {len(values)} within)" \
                if len(values) > 1 else ""
            rows.append((f"{fam} at {n:,} <= {limit} x floor", f"{median(values):.2f}{shown}",
                         met == len(values)))

    # The reader and the writers against the floor, from 1,000 widgets on
    # (at 100 the floor is mostly the system's own cost of a read).
    floor_sizes = [n for n in sorted(runs.get("LoadStructure", {})) if n >= LINEAR_FROM]
    floor_rows("LoadStructure", 5, floor_sizes)
    floor_rows("LoadCatalogs", 6, floor_sizes)
    sizes = sorted(runs.get("LoadStructure", {}))
    for n in sizes:
        s, c = runs["LoadStructure"][n], runs.get("LoadCatalogsCold", {}).get(n)
        if c:
            ratio = c["real_time"] / s["real_time"]
            rows.append((f"LoadCatalogsCold at {n:,} <= 2 x LoadStructure", f"{ratio:.2f}", ratio <= 2))
    for fam in ("GenerateSaveFormat", "GenerateCode"):
        floor_rows(fam, 3, [n for n in sorted(runs.get(fam, {})) if n >= LINEAR_FROM])
    # The language server: a diagnostic pass within 25 floors (under 100 ms
    # at 100,000 widgets where the floor is 4 ms), a keystroke within 3.
    for fam, limit in (("LspDiagnosticPass", 25), ("LspKeystroke", 3)):
        for n in sorted(runs.get(fam, {})):
            v = x_floor(fam, n)
            rows.append((f"{fam} at {n:,} <= {limit} x floor", f"{v:.1f}", v <= limit))
    for fam in ("StudioRoundTrip", "StudioHttpRoundTrip"):
        for n, limit_ms in ((1000, 50), (10000, 500)):
            b = runs.get(fam, {}).get(n)
            if b:
                ms = b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b.get("time_unit", "ms")]
                rows.append((f"{fam} at {n:,} < {limit_ms} ms", f"{ms:.1f} ms", ms < limit_ms))
    # An edit costs in proportion to the change, not to the dialog: the round
    # trip at 10,000 widgets within twice the one at 1,000, pass by pass.
    for fam in ("StudioRoundTrip", "StudioHttpRoundTrip"):
        a = {r["kivdb_run"]: r for r in reps.get(fam, {}).get(1000, [])}
        b = {r["kivdb_run"]: r for r in reps.get(fam, {}).get(10000, [])}
        ratios = [b[k]["real_time"] / a[k]["real_time"] for k in a if k in b]
        small, large = runs.get(fam, {}).get(1000), runs.get(fam, {}).get(10000)
        if not ratios and small and large:
            ratios = [large["real_time"] / small["real_time"]]
        if ratios:
            met = sum(1 for r in ratios if r <= STUDIO_EDIT_LIMIT)
            shown = f" (repetitions {min(ratios):.2f}–{max(ratios):.2f}, {met} of {len(ratios)} within)" \
                if len(ratios) > 1 else ""
            rows.append((f"{fam} at 10,000 / at 1,000 <= {STUDIO_EDIT_LIMIT}", f"{median(ratios):.2f}{shown}",
                         met == len(ratios)))
    for m in MEMORY:
        b = runs.get(m, {}).get(100000)
        if b:
            v = b["tree_bytes_per_widget"]
            rows.append((f"{m}: tree at 100,000 <= {TREE_LIMIT} bytes per widget", f"{v:.0f}", v <= TREE_LIMIT))
            # Beyond the tree the load holds its text and its father table;
            # a table entry per node of at most FATHER_ENTRY_LIMIT bytes
            # bounds the rest, so a copy of the text or a grown storage
            # left over shows as a miss.
            beyond, file_bytes = b["peak_beyond_tree_bytes"], b["file_bytes"]
            rest = (beyond - file_bytes) / 100000
            rows.append((f"{m}: peak beyond the tree at 100,000 <= text + {FATHER_ENTRY_LIMIT} bytes per widget",
                         f"text + {rest:.0f}", rest <= FATHER_ENTRY_LIMIT))
    return rows


def print_targets(rows):
    print("## Targets\n")
    print("| Target | Measured | Verdict |")
    print("|---|---:|---|")
    for text, measured, met in rows:
        verdict = "-" if met is None else "met" if met else "**missed**"
        print(f"| {text} | {measured} | {verdict} |")
    held = [met for _, _, met in rows if met is not None]
    missed = sum(1 for met in held if not met)
    print(f"\n{len(held) - missed} of {len(held)} targets met.\n")
    return missed


def plot(runs, sizes, path, threads=None):
    try:
        import matplotlib
    except ImportError:
        sys.exit("plot.py: the plot needs matplotlib (Debian: python3-matplotlib); the tables above stand")
    matplotlib.use("svg")
    matplotlib.rcParams["svg.hashsalt"] = "kivdb"  # stable ids, so the checked-in file diffs cleanly
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(2, 4, figsize=(20, 8.5))
    floor = runs.get("Floor", {})
    for ax, (title, names) in zip(axes.flat, GROUPS):
        for fam in names:
            if fam not in runs:
                continue
            ns = sorted(runs[fam])
            style = {"Floor": dict(color="black", linestyle="--"),
                     "ReferenceWalk": dict(color="gray", linestyle=":")}.get(fam, {})
            ax.plot(ns, [ns_per_widget(runs[fam][n]) for n in ns], marker="o", label=fam, **style)
        if floor and "Floor" not in names:
            ns = sorted(floor)
            ax.plot(ns, [ns_per_widget(floor[n]) for n in ns], color="black", linestyle="--", label="Floor")
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_title(title)
        ax.grid(True, which="both", linewidth=0.3)
        ax.set_xticks(sizes)
        ax.set_xticklabels([f"{n:,}" for n in sizes])
        ax.legend(fontsize=7)
        ax.set_xlabel("widgets in the dialog (N)")
        ax.set_ylabel("time per widget (ns)")
    ax = axes.flat[len(GROUPS)]
    lookups = runs.get(LOOKUPS, {})
    if lookups:
        ns = sorted(lookups)
        for fam in LOOKUP_FAMILIES:
            row = runs.get(fam, {})
            if row:
                ax.plot(sorted(row), [row[n]["ns_per_lookup"] for n in sorted(row)], marker="o", label=fam)
        ax.set_xscale("log")
        ax.set_xticks(ns)
        ax.set_xticklabels([f"{n:,}" for n in ns], fontsize=7)
        ax.set_ylim(bottom=0)
        ax.legend(fontsize=7)
    ax.set_title("Name lookups")
    ax.set_xlabel("names in the table")
    ax.set_ylabel("time per lookup (ns)")
    ax.grid(True, linewidth=0.3)
    ax = axes.flat[len(GROUPS) + 1]
    for fam in sorted(threads or {}):
        counts = sorted(threads[fam])
        one = median(threads[fam].get(1, [])) or 1
        ax.plot(counts, [median(threads[fam][t]) / one for t in counts], marker="o", label=fam)
    if threads:
        top = max(t for fam in threads.values() for t in fam)
        ax.plot([1, top], [1, top], color="gray", linestyle=":", label="as many times as threads")
        ax.set_xticks(sorted({t for fam in threads.values() for t in fam}))
        ax.legend(fontsize=7)
    ax.set_title("Threads (each on objects of its own)")
    ax.set_xlabel("threads")
    ax.set_ylabel("passes per second, times one thread's")
    ax.grid(True, linewidth=0.3)
    for ax in axes.flat[len(GROUPS) + 2:]:
        ax.axis("off")
    fig.suptitle("kivdb: time per widget against dialog size (flat lines are linear)")
    fig.tight_layout()
    fig.savefig(path, metadata={"Date": None})


def replace_section(path, text):
    with open(path) as f:
        doc = f.read()
    pattern = re.compile(r"(<!-- results -->\n).*?(<!-- /results -->)", re.S)
    if not pattern.search(doc):
        sys.exit(f"{path}: no <!-- results --> ... <!-- /results --> section")
    with open(path, "w") as f:
        f.write(pattern.sub(lambda m: m.group(1) + text.replace("## ", "### ") + m.group(2), doc, count=1))
    print(f"Results written into {path}.", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("results", nargs="+", help="JSON written by kivdb_bench --benchmark_out=FILE; several "
                                                   "runs pool their repetitions")
    parser.add_argument("--svg", help="where to write the plot")
    parser.add_argument("--strict", action="store_true", help="exit 1 when a target is missed")
    parser.add_argument("--doc", help="a Markdown file whose section between <!-- results --> and "
                                      "<!-- /results --> is replaced by the report")
    args = parser.parse_args()

    context, runs, reps, threads = load(args.results)
    if not runs:
        sys.exit(f"{args.results}: no benchmark results")
    sizes = sorted({n for name, fam in runs.items() if name not in LOOKUP_FAMILIES for n in fam})
    report = io.StringIO()
    with redirect_stdout(report):
        print_machine(context, len(args.results))
        print_tables(runs, sizes)
        print_lookups(runs)
        print_threads(threads, context)
        print_memory(runs, sizes)
        missed = print_targets(check_targets(runs, reps, threads, context))
    text = report.getvalue()
    print(text, end="")
    if args.doc:
        replace_section(args.doc, text)
    if args.svg:
        plot(runs, sizes, args.svg, threads)
        print(f"Plot written to {args.svg}.", file=sys.stderr)
    sys.exit(1 if args.strict and missed else 0)


if __name__ == "__main__":
    main()
