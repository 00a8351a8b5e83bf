#!/usr/bin/env python3
"""Checks plendor's reading of pattern files cell for cell against bgolly's.

    bgolly_oracle.py PLENDOR FILE...

For each file, bgolly (Golly's command-line program) writes the pattern it
read as RLE after 0 generations, and plendor prints it as a pattern line; both
are turned into sets of live cells, moved so that the topmost row and the
leftmost column are 0 (a pattern line does not keep a position), and compared.
A FILE may name a file below Golly's pattern folder as "golly:Life/...".

Exits 77, the skip status of the test, when bgolly or Golly's patterns are
not installed, 1 when a file reads differently, else 0.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

GOLLY_PATTERNS = "/usr/share/golly/Patterns"


def rle_cells(text):
    """The live cells of bgolly's RLE output: the header, then runs."""
    cells = set()
    lines = [l for l in text.splitlines() if not l.startswith("#")]
    if not lines or not lines[0].startswith("x"):
        raise ValueError("no RLE header in bgolly's output")
    x = y = 0
    count = ""
    for ch in "".join(lines[1:]):
        if ch.isdigit():
            count += ch
            continue
        run = int(count) if count else 1
        count = ""
        if ch == "b":
            x += run
        elif ch == "o":
            cells.update((x + i, y) for i in range(run))
            x += run
        elif ch == "$":
            y += run
            x = 0
        elif ch == "!":
            break
        else:
            raise ValueError("unexpected %r in bgolly's output" % ch)
    return cells


def line_cells(line):
    """The live cells of a pattern line: rows of "*" and ".", each closed by "!"."""
    cells = set()
    x = y = 0
    for ch in line.split(" ")[0]:
        if ch == "!":
            y += 1
            x = 0
        else:
            if ch == "*":
                cells.add((x, y))
            x += 1
    return cells


def normalised(cells):
    if not cells:
        return cells
    mx = min(x for x, _ in cells)
    my = min(y for _, y in cells)
    return {(x - mx, y - my) for x, y in cells}


def first_difference(want, got):
    only_bgolly = sorted(want - got)[:5]
    only_plendor = sorted(got - want)[:5]
    return "only bgolly: %s; only plendor: %s" % (only_bgolly, only_plendor)


def main():
    plendor = sys.argv[1]
    files = sys.argv[2:]
    if shutil.which("bgolly") is None:
        print("SKIP: bgolly is not installed (Debian package golly)")
        return 77
    if any(f.startswith("golly:") for f in files) and not os.path.isdir(GOLLY_PATTERNS):
        print("SKIP: Golly's patterns are not installed at " + GOLLY_PATTERNS)
        return 77
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.rle")
        for name in files:
            path = os.path.join(GOLLY_PATTERNS, name[6:]) if name.startswith("golly:") else name
            if os.path.exists(out):
                os.remove(out)
            run = subprocess.run(["bgolly", "-q", "-q", "-m", "0", "-o", out, path],
                                 capture_output=True, text=True)
            if run.returncode != 0 or not os.path.exists(out):
                print("%s: bgolly failed: %s" % (name, run.stdout + run.stderr))
                failed = 1
                continue
            with open(out) as f:
                want = normalised(rle_cells(f.read()))
            run = subprocess.run([plendor, path], capture_output=True, text=True)
            # A file with characters that are not RLE reads as Golly reads it,
            # with a note saying so; any other message is a failure.
            notes_only = all(re.fullmatch(r"plendor: .*:\d+: \d+ characters? that (is|are) not RLE "
                                          r"(was|were) passed over( \(lines \d+ to \d+\))?", line)
                             for line in run.stderr.splitlines())
            if run.returncode != 0 or not notes_only:
                print("%s: plendor failed (%d): %s" % (name, run.returncode, run.stderr))
                failed = 1
                continue
            got = normalised(line_cells(run.stdout.strip("\n")))
            if got != want:
                print("%s: %d cells from bgolly, %d from plendor; %s"
                      % (name, len(want), len(got), first_difference(want, got)))
                failed = 1
            else:
                print("%s: %d cells alike" % (name, len(got)))
    return failed


if __name__ == "__main__":
    sys.exit(main())
