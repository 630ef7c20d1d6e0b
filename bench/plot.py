#!/usr/bin/env python3
"""Turns kivdb_bench's JSON output into the tables, the target check and the plot.

    python3 bench/plot.py RESULTS.json [--svg docs/performance.svg] [--strict]

Prints, in Markdown, the machine, the time per widget and the ratio to the
floor of every benchmark at every size, the memory figures and the targets
with their verdicts; writes the plot of time per widget against N (log
scales, one panel per group of benchmarks) as an SVG. Exits 0 whatever the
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
]
MEMORY = ["MemoryStructure", "MemoryCatalogs"]
REFERENCES = ["Floor", "ReferenceWalk"]  # no library code: not held to the targets
LINEAR_FROM, LINEAR_TO, LINEAR_LIMIT = 1000, 100000, 1.5
TREE_LIMIT = 1024  # bytes per widget
FATHER_ENTRY_LIMIT = 256  # bytes per widget of the father table at the load's peak


def load(path):
    """Gives the context and family -> N -> result; with repetitions, the medians."""
    with open(path) as f:
        data = json.load(f)
    runs = defaultdict(dict)  # family -> N -> benchmark entry
    medians = defaultdict(dict)
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        parts = b.get("run_name", b["name"]).split("/")
        if len(parts) < 2 or not parts[1].isdigit():
            continue
        family, n = parts[0], int(parts[1])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[family][n] = b
        else:
            runs[family].setdefault(n, b)  # the first repetition when there are no aggregates
    for family, by_n in medians.items():
        runs[family].update(by_n)
    return data.get("context", {}), runs


def ns_per_widget(b):
    return b["ns_per_widget"] if "ns_per_widget" in b else float("nan")


def ordered_families(runs):
    known = [name for _, names in GROUPS for name in names if name in runs]
    rest = sorted(name for name in runs if name not in known and name not in MEMORY)
    return known + rest


def number(value, digits=3):
    if value != value:  # NaN
        return "-"
    if value >= 100:
        return f"{value:,.0f}"
    return f"{value:.{digits}g}"


def print_machine(context):
    print("## Machine\n")
    cpu = context.get("cpu", "")
    print(f"- CPU: {cpu or 'unknown'}; {context.get('num_cpus', '?')} cores at "
          f"{context.get('mhz_per_cpu', '?')} MHz")
    caches = context.get("caches", [])
    if caches:
        text = ", ".join(f"L{c['level']} {c['type'].lower()} {c['size'] // 1024} KiB" for c in caches)
        print(f"- Caches (per core unless shared): {text}")
    for key, label in (("os", "System"), ("compiler", "Compiler"), ("date", "Date"),
                       ("library_build_type", "Google Benchmark build")):
        if key in context:
            print(f"- {label}: {context[key]}")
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
          "was left once `KivDBNodePool::Trim` gave the kept slabs back.\n")
    print("| Load | N | tree bytes / widget | allocations / widget | file bytes | peak beyond tree (bytes) "
          "| peak beyond tree − text, per widget | node slabs kept | left after release and trim |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for m in present:
        for n in sizes:
            b = runs[m].get(n)
            if not b:
                continue
            beyond, file_bytes = b["peak_beyond_tree_bytes"], b["file_bytes"]
            print(f"| {m[len('Memory'):]} | {n:,} | {b['tree_bytes_per_widget']:.0f} | "
                  f"{b['tree_allocations_per_widget']:.1f} | {file_bytes:,.0f} | {beyond:,.0f} | "
                  f"{(beyond - file_bytes) / n:.0f} | {b.get('node_slabs_kept_bytes', 0):,.0f} | "
                  f"{b['bytes_left_after_release']:,.0f} |")
    print()


def check_targets(runs):
    """Gives (description, measured, met) rows."""
    rows = []

    def x_floor(fam, n):
        return runs.get(fam, {}).get(n, {}).get("x_floor")

    for fam in ordered_families(runs):
        if fam in REFERENCES:
            continue
        a, b = runs[fam].get(LINEAR_FROM), runs[fam].get(LINEAR_TO)
        if a and b:
            ratio = ns_per_widget(b) / ns_per_widget(a)
            rows.append((f"linear: {fam} per widget at {LINEAR_TO:,} / at {LINEAR_FROM:,} <= {LINEAR_LIMIT}",
                         f"{ratio:.2f}", ratio <= LINEAR_LIMIT))
    for fam in REFERENCES:
        a, b = runs.get(fam, {}).get(LINEAR_FROM), runs.get(fam, {}).get(LINEAR_TO)
        if a and b:
            ratio = ns_per_widget(b) / ns_per_widget(a)
            rows.append((f"(reference, no target) {fam} per widget at {LINEAR_TO:,} / at {LINEAR_FROM:,}",
                         f"{ratio:.2f}", None))
    sizes = sorted(runs.get("LoadStructure", {}))
    for n in sizes:
        v = x_floor("LoadStructure", n)
        rows.append((f"LoadStructure at {n:,} <= 15 x floor", f"{v:.1f}", v <= 15))
    for fam in ("LoadCatalogs", "LoadCatalogsCold"):
        for n in sizes:
            s, c = runs["LoadStructure"][n], runs.get(fam, {}).get(n)
            if c:
                ratio = c["real_time"] / s["real_time"]
                rows.append((f"{fam} at {n:,} <= 2 x LoadStructure", f"{ratio:.2f}", ratio <= 2))
    for fam in ("GenerateSaveFormat", "GenerateCode"):
        for n in sorted(runs.get(fam, {})):
            v = x_floor(fam, n)
            rows.append((f"{fam} at {n:,} <= 10 x floor", f"{v:.1f}", v <= 10))
    # The language server: a diagnostic pass within 25 floors (under 100 ms
    # at 100,000 widgets where the floor is 4 ms), a keystroke within 3.
    for fam, limit in (("LspDiagnosticPass", 25), ("LspKeystroke", 3)):
        for n in sorted(runs.get(fam, {})):
            v = x_floor(fam, n)
            rows.append((f"{fam} at {n:,} <= {limit} x floor", f"{v:.1f}", v <= limit))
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


def plot(runs, sizes, path):
    try:
        import matplotlib
    except ImportError:
        sys.exit("plot.py: the plot needs matplotlib (Debian: python3-matplotlib); the tables above stand")
    matplotlib.use("svg")
    matplotlib.rcParams["svg.hashsalt"] = "kivdb"  # stable ids, so the checked-in file diffs cleanly
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(2, 2, figsize=(11, 8.5), sharex=True)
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
    for ax in axes[1]:
        ax.set_xlabel("widgets in the dialog (N)")
    for ax in axes[:, 0]:
        ax.set_ylabel("time per widget (ns)")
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
    parser.add_argument("results", help="JSON written by kivdb_bench --benchmark_out=FILE")
    parser.add_argument("--svg", help="where to write the plot")
    parser.add_argument("--strict", action="store_true", help="exit 1 when a target is missed")
    parser.add_argument("--doc", help="a Markdown file whose section between <!-- results --> and "
                                      "<!-- /results --> is replaced by the report")
    args = parser.parse_args()

    context, runs = load(args.results)
    if not runs:
        sys.exit(f"{args.results}: no benchmark results")
    sizes = sorted({n for fam in runs.values() for n in fam})
    report = io.StringIO()
    with redirect_stdout(report):
        print_machine(context)
        print_tables(runs, sizes)
        print_memory(runs, sizes)
        missed = print_targets(check_targets(runs))
    text = report.getvalue()
    print(text, end="")
    if args.doc:
        replace_section(args.doc, text)
    if args.svg:
        plot(runs, sizes, args.svg)
        print(f"Plot written to {args.svg}.", file=sys.stderr)
    sys.exit(1 if args.strict and missed else 0)


if __name__ == "__main__":
    main()
