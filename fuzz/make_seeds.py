#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/ from the examples and the test
fixtures (every .KivDlg under examples/ and tests/data/).

- reader, roundtrip: the description files as they are.
- reader_catalogs: each description with its message and resource catalogs
  (same name, same folder), joined by lines "====".
- layout: each container of each description, with its children's kinds and
  placements, encoded as the harness reads them, followed by a fixed program
  of Fill, insertions, Clean and the hand-over.
- generator: each description's tree encoded as the harness's node
  operations (add child, name, placement, size).
- translation: each message catalog, the source language's and each
  language's beside it.
- studio_ops: for each example dialog the harness opens, a few fixed
  pseudo-random programs of actions (the first byte picks the dialog).

Run it from anywhere: python3 fuzz/make_seeds.py
"""
import pathlib
import random
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"

# Kind codes in table order (AllKinds), read from the model's kind table.
KINDS = [(int(code), name) for code, name in
         re.findall(r'\{(\d+), "(KivDlg\w+)"', (ROOT / "model" / "kinds.cpp").read_text())]
KIND_OF = {name: code for code, name in KINDS}
KIND_INDEX = {code: i for i, (code, _) in enumerate(KINDS)}
JUSTIFICATION = {"KIVGRID_LEFT": 2, "KIVGRID_RIGHT": 4, "KIVGRID_TOP": 8, "KIVGRID_BOTTOM": 16,
                 "KIVGRID_4SIDES": 30, "KIVGRID_CST_WIDTH": 32, "KIVGRID_CST_HEIGHT": 64,
                 "KIVGRID_CST_SIZE": 96, "KIVGRID_CENTER": 126}


def descriptions():
    files = sorted(ROOT.glob("examples/**/*.KivDlg")) + sorted(ROOT.glob("tests/data/**/*.KivDlg"))
    return [f for f in files if f.is_file()]


def blocks(text):
    """(class name, node name, father, grid) of each block, loosely."""
    text = re.sub(r"//[^\n]*", "", text)
    found = []
    for kind, name, body in re.findall(r"(\w+)\s+(\w+)\s*\{((?:[^{}]|\{[^{}]*\})*)\}", text):
        father = re.search(r"FATHER\s*=\s*(\w+)", body)
        grid = re.search(r"GRID\s*=\s*\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,([^}]*)\}", body)
        placement = None
        if grid:
            justification = 0
            for word in re.findall(r"\w+", grid.group(5)):
                justification |= JUSTIFICATION.get(word, 0)
            placement = tuple(int(grid.group(i)) for i in range(1, 5)) + (justification,)
        found.append((kind, name, father.group(1) if father else None, placement))
    return found


def short(value):
    # AnyShort: a first byte divisible by 4 takes the next two bytes.
    return bytes([0]) + struct.pack("<h", value)


def placement_bytes(placement):
    row, column, column_span, row_span, justification = placement or (0, 0, 0, 0, 0)
    return short(row) + short(column) + short(column_span) + short(row_span)


def pick_kind(code):
    return bytes([KIND_INDEX.get(code, 0)])


def layout_seed(container, children):
    out = bytearray([0, *pick_kind(KIND_OF.get(container, 2))])  # kind picked from the table
    out += bytes([1, 1])  # SetLayout(0, 0)
    out.append(min(len(children), 12))
    for kind, placement in children[:12]:
        out += pick_kind(KIND_OF.get(kind, 101)) + placement_bytes(placement)
        out += struct.pack("<I", placement[4] if placement else 0)
    rows = max([p[0] + p[3] for _, p in children if p] or [1])
    columns = max([p[1] + p[2] for _, p in children if p] or [1])
    out += bytes([min(rows, 8), min(columns, 8)])
    # Fill, widen in the middle, heighten at the end, copy, Clean, hand over.
    out += bytes([0, 2, 1, 1, 3, rows, 2, 7, 6, 9, 1, 11]) + bytes([1, 0] * 8) + bytes([6, 9, 1])
    return bytes(out)


def generator_seed(found):
    names = [name for _, name, _, _ in found]
    root = next((b for b in found if b[2] is None), None)
    if root is None:
        return None
    out = bytearray([0, *pick_kind(KIND_OF.get(root[0], 2))])
    index = {root[1]: 0}
    count = 1
    pending = [b for b in found if b is not root]
    progress = True
    while pending and progress and count < 64:
        progress = False
        for block in list(pending):
            kind, name, father, placement = block
            if father not in index or count >= 64:
                continue
            parent = index[father]
            # Step: the node (parent), op 0 = add child, kind, name "N<i>".
            out += bytes([parent, 0]) + pick_kind(KIND_OF.get(kind, 101)) + bytes([1])
            index[name] = count
            # Step on the new node: op 2 -> setting 2 = item layout.
            if placement:
                out += bytes([count, 2, 2]) + placement_bytes(placement) + bytes([0, placement[4] & 127])
            count += 1
            pending.remove(block)
            progress = True
    # A size and a style on the root.
    out += bytes([0, 3, 3, 4, 40, 4, 30, 0, 2, 1, 0x01])
    del names
    return bytes(out)


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# The dialogs of fuzz/studio_ops_target.h, in its order.
STUDIO_SEEDS = ["Settings", "Drawing", "CanvasMenu", "ConfirmDelete", "OpenDrawing"]


def studio_ops_seeds():
    for index, name in enumerate(STUDIO_SEEDS):
        for n in range(2):
            draw = random.Random(f"{name}-{n}")
            yield f"example-{name}-{n}", bytes([index]) + bytes(draw.randrange(256) for _ in range(400))


def main():
    for label, data in studio_ops_seeds():
        write("studio_ops", label, data)
    for path in descriptions():
        text = path.read_bytes()
        label = "-".join(path.relative_to(ROOT).with_suffix("").parts[-3:])
        write("reader", label, text)
        write("roundtrip", label, text)
        msg = path.with_suffix(".KivMsg")
        rsc = path.with_suffix(".KivRsc")
        joined = text + b"\n====\n" + (msg.read_bytes() if msg.exists() else b"") + b"\n====\n" + \
            (rsc.read_bytes() if rsc.exists() else b"")
        write("reader_catalogs", label, joined)
        if msg.exists():
            write("translation", label, msg.read_bytes())
        for fr in sorted(path.parent.glob("*/" + path.stem + ".KivMsg")):
            write("translation", label + "-" + fr.parent.name, fr.read_bytes())
            frsc = fr.with_suffix(".KivRsc")
            write("reader_catalogs", label + "-" + fr.parent.name,
                  text + b"\n====\n" + fr.read_bytes() + b"\n====\n" + (frsc.read_bytes() if frsc.exists() else b""))
        found = blocks(text.decode("latin-1"))
        for kind, name, _, _ in found:
            children = [(k, p) for k, _, f, p in found if f == name]
            if children:
                write("layout", label + "-" + name, layout_seed(kind, children))
        seed = generator_seed(found)
        if seed:
            write("generator", label, seed)


if __name__ == "__main__":
    main()
