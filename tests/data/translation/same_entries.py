"""Prints the entries of a PO file kivdb exported and of the PO file
translate-toolkit's xliff2po made from the XLIFF export, as one table each
(key, source, translation, to review), and whether they are the same. The
XLIFF unit's id reaches xliff2po's output as its location."""
import sys

from translate.storage import po


def entries(path, key_of):
    store = po.pofile.parsefile(path)
    return sorted((key_of(u), u.source, u.target, u.isfuzzy()) for u in store.units if not u.isheader())


ours = entries(sys.argv[1], lambda u: u.getcontext())
theirs = entries(sys.argv[2], lambda u: u.getlocations()[0] if u.getlocations() else "")
print(f"{len(ours)} entries exported, {len(theirs)} through xliff2po:",
      "the same" if ours == theirs else "DIFFERENT")
for a, b in zip(ours, theirs):
    if a != b:
        print(" ", a, "\n ", b)
