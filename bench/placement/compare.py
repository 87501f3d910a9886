#!/usr/bin/env python3
"""Compares the result rows of two runs of bench_placement (an earlier build
of the calculation against a later one), data set by data set.

    python3 compare.py BEFORE AFTER

Per kind of data set (0 given loads on several supports, 1 given loads on
one support, 2 displacement-dependent loads) it counts the data sets whose
answer and rows are the same to the last digit written; those whose rows
differ, and by how much (the largest change of a moment, a shear force, a
support force and a displacement, each against the largest such value of the
data set); those the later build calculates and the earlier one refused, and
the other way round; and, among the data sets whose rows differ, those in
which a support changed its section (A6.I2) or whose support rows are the
same and only the shear force at a border changed (the support counted on
the other side of its border).
"""

import sys
from collections import defaultdict


def read(path):
    sets = {}
    order = []
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("DS "):
                head, answer, message = line.split(" | ", 2)
                kind = int(head.split()[1])
                name = head[5:]
                current = {"kind": kind, "answer": answer, "message": message, "rows": defaultdict(list)}
                sets[name] = current
                order.append(name)
            elif current is not None and line:
                table, *values = line.split()
                current["rows"][table].append(values)
    return sets, order


def number(v):
    return None if v == "-" else float(v)


def largest_change(a, b, table, column):
    """The largest change of a column of a table, and the largest magnitude
    of the column in either run (rows matched by position)."""
    ra, rb = a["rows"].get(table, []), b["rows"].get(table, [])
    change = scale = 0.0
    for x, y in zip(ra, rb):
        u, v = number(x[column]), number(y[column])
        if u is None or v is None:
            continue
        change = max(change, abs(u - v))
        scale = max(scale, abs(u), abs(v))
    return change, scale


# The value columns compared, by table: (column index, name).
COLUMNS = {"A6": [(5, "support total SP"), (4, "support force P")], "A7": [(4, "moment M"), (3, "shear force Q")],
           "A8": [(2, "displacement F")], "A5": [(2, "node load")], "A4": [(3, "node load")]}
KINDS = {0: "given loads, several supports", 1: "given loads, one support", 2: "displacement-dependent loads"}


def main():
    before, order = read(sys.argv[1])
    after, _ = read(sys.argv[2])
    stats = {k: defaultdict(int) for k in KINDS}
    worst = {k: defaultdict(lambda: (0.0, "")) for k in KINDS}
    examples = defaultdict(list)
    for name in order:
        a, b = before[name], after.get(name)
        s = stats[a["kind"]]
        s["data sets"] += 1
        if b is None:
            s["missing in the later run"] += 1
            continue
        if a["answer"] != b["answer"]:
            key = "refused before, calculated now" if b["answer"] == "calculated" else "calculated before, refused now"
            s[key] += 1
            examples[key].append((name, a["message"] if b["answer"] == "calculated" else b["message"]))
            continue
        if a["answer"] == "refused":
            s["refused by both" + ("" if a["message"] == b["message"] else " (message changed)")] += 1
            if a["message"] != b["message"]:
                examples["message changed"].append((name, a["message"] + " -> " + b["message"]))
            continue
        if a["rows"] == b["rows"]:
            s["identical rows"] += 1
            continue
        s["rows differ"] += 1
        sections_a = [r[3] for r in a["rows"].get("A6", [])]
        sections_b = [r[3] for r in b["rows"].get("A6", [])]
        if sections_a != sections_b:
            s["  of them: a support in another section"] += 1
        for table, cols in COLUMNS.items():
            for column, label in cols:
                change, scale = largest_change(a, b, table, column)
                if scale > 0 and change > 0:
                    relative = change / scale
                    if relative > worst[a["kind"]][label][0]:
                        worst[a["kind"]][label] = (relative, name)
        ma, mb = a["rows"].get("A7", []), b["rows"].get("A7", [])
        others_same = all(a["rows"].get(t) == b["rows"].get(t) for t in ("A6", "A8", "A1"))
        if others_same and [r[4] for r in ma] == [r[4] for r in mb]:
            s["  of them: only border shear forces (and node loads) differ"] += 1
    for kind, label in KINDS.items():
        print(f"== {label}")
        for key, value in stats[kind].items():
            print(f"  {key}: {value}")
        for quantity, (relative, name) in sorted(worst[kind].items()):
            print(f"  largest change of {quantity}: {100 * relative:.4g} % of its largest value ({name})")
    for key, items in examples.items():
        print(f"\n== {key}: {len(items)}, for example")
        for name, message in items[:6]:
            print(f"  {name}: {message}")


if __name__ == "__main__":
    main()
