#!/usr/bin/env python3
"""Counts the instructions a Cortex-M core spends in a generated font's calls.

Reads QEMU's trace of one run of tests/device/glyph_sums.c on standard input
(qemu-system-arm -singlestep -d exec,nochain: one line per executed
instruction, ending in its function's name) and that program's output
(the letters in order) from the file named by the first argument.

Every call of the font lies between mark_*_begin and mark_*_end; the
instructions between them, less those of the empty pair the program runs
first, are the call's. The calls come in the program's order: each letter's
descriptor, then its bitmap when it has one (first pass, in list order, no
cache warm yet), then again for the letters found, last letter first.

Prints, for the drawn letters (a non-empty box) of ASCII and of Han apart:
count and the mean instructions of descriptor and bitmap, first and again.
"""
import sys


def calls(trace):
    counting, count = None, 0
    for line in trace:
        if not line.startswith("Trace "):
            continue
        name = line.rsplit(None, 1)[-1]
        if name.startswith("mark_") and name.endswith("_begin"):
            counting, count = name[5:-6], 0
        elif name.startswith("mark_") and name.endswith("_end"):
            if counting is not None:
                yield counting, count
            counting = None
        elif counting is not None:
            count += 1


def letters(output_path):
    result = []
    with open(output_path) as output:
        for line in output:
            words = line.split()
            if len(words) >= 2 and len(words[0]) == 4 and words[1] in ("none", "adv"):
                code = int(words[0], 16)
                drawn = words[1] == "adv" and "x0 " not in line and " 0x" not in line
                result.append((code, words[1] == "adv", drawn))
    return result


def main():
    order = letters(sys.argv[1])
    expected = [("dsc", None)]
    for code, found, drawn in order:
        expected.append(("dsc", (code, "first", found and drawn)))
        if drawn:
            expected.append(("bitmap", (code, "first", True)))
    for code, found, drawn in reversed(order):
        if found:
            expected.append(("dsc", (code, "again", drawn)))
            if drawn:
                expected.append(("bitmap", (code, "again", True)))
    seen = list(calls(sys.stdin))
    if len(seen) != len(expected) or any(s[0] != e[0] for s, e in zip(seen, expected)):
        sys.exit("core_cost.py: the trace holds %d calls, the output asks for %d" % (len(seen), len(expected)))
    empty = seen[0][1]
    sums = {}
    for (kind, count), (_, key) in zip(seen[1:], expected[1:]):
        code, when, drawn = key
        if not drawn:
            continue
        group = "ascii" if code < 0x80 else "han"
        entry = sums.setdefault((group, when, kind), [0, 0])
        entry[0] += 1
        entry[1] += count - empty
    for group in ("ascii", "han"):
        figures = []
        for when in ("first", "again"):
            for kind in ("dsc", "bitmap"):
                n, total = sums.get((group, when, kind), [0, 0])
                figures.append("%s_%s %.0f" % (when, kind, total / n if n else 0))
        n = sums.get((group, "first", "dsc"), [0])[0]
        print("%s letters %d: %s" % (group, n, ", ".join(figures)))


if __name__ == "__main__":
    main()
