#!/usr/bin/env python3
"""Checks plendor's reading of pattern files cell for cell against bgolly's.

    bgolly_oracle.py PLENDOR [--tessary TESSARY] [--large] FILE...

For each file, bgolly (Golly's command-line program) writes the pattern it
read as RLE after 0 generations, and plendor prints it as a pattern line; both
are turned into sets of live cells, moved so that the topmost row and the
leftmost column are 0 (a pattern line does not keep a position), and compared.
A FILE may name a file below Golly's pattern folder as "golly:Life/...".

Every line is also read back: plendor reading its own line must write the
same line again, and with --tessary, the line laid out by "tessary -rle" must
read in bgolly as the same cells. --large adds patterns whose lines run far
past 8190 characters, where the writer used to cut them: a random 200 x 200
soup, a row of 20,000 cells, a column of 9,000 rows, and cells far apart.

Exits 77, the skip status of the test, when bgolly or Golly's patterns are
not installed, 1 when a file reads differently, else 0.
"""
import os
import random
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


def rle_of(cells):
    """An RLE file of a set of cells, rows of at most 70 characters."""
    width = max(x for x, _ in cells) + 1
    height = max(y for _, y in cells) + 1
    body = []
    for y in range(height):
        row = sorted(x for x, yy in cells if yy == y)
        x = 0
        i = 0
        while i < len(row):
            j = i
            while j + 1 < len(row) and row[j + 1] == row[j] + 1:
                j += 1
            if row[i] > x:
                body.append("%db" % (row[i] - x))
            body.append("%do" % (j - i + 1))
            x = row[j] + 1
            i = j + 1
        body.append("$")
    text = "".join(body).rstrip("$") + "!"
    lines = [text[i:i + 70] for i in range(0, len(text), 70)]
    return "x = %d, y = %d, rule = B3/S23\n%s\n" % (width, height, "\n".join(lines))


def large_patterns(folder):
    """The files of --large, written into folder."""
    rng = random.Random(28)
    patterns = {
        "soup_200x200.rle": {(x, y) for x in range(200) for y in range(200) if rng.random() < 0.5},
        "row_20000.rle": {(x, 0) for x in range(20000)},
        "column_9000.rle": {(0, y) for y in range(9000)},
        "far_apart.rle": {(0, 0), (1, 0), (0, 1), (30000, 12000), (30001, 12001)},
    }
    paths = []
    for name, cells in patterns.items():
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write(rle_of(cells))
        paths.append(path)
    return paths


def read_back(plendor, tessary, line, tmp):
    """What is wrong with plendor's line read back, by plendor and through
    tessary -rle by bgolly; None when both agree with it."""
    path = os.path.join(tmp, "line.txt")
    with open(path, "w") as f:
        f.write(line + "\n")
    again = subprocess.run([plendor, path], capture_output=True, text=True)
    if again.returncode != 0 or again.stdout.strip("\n") != line:
        return "plendor reads its own line back differently (%d characters, then %d)" % (
            len(line), len(again.stdout.strip("\n")))
    if tessary is None:
        return None
    grid = os.path.join(tmp, "grid.rle")
    with open(path) as source, open(grid, "w") as out:
        subprocess.run([tessary, "-rle"], stdin=source, stdout=out, check=True)
    out = os.path.join(tmp, "grid.out.rle")
    if os.path.exists(out):
        os.remove(out)
    run = subprocess.run(["bgolly", "-q", "-q", "-m", "0", "-o", out, grid], capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(out):
        return "bgolly failed on tessary -rle: " + run.stdout + run.stderr
    with open(out) as f:
        laid = normalised(rle_cells(f.read()))
    want = normalised(line_cells(line))
    if laid != want:
        return "tessary -rle read by bgolly: %d cells, the line %d; %s" % (
            len(laid), len(want), first_difference(want, laid))
    return None


def first_difference(want, got):
    only_bgolly = sorted(want - got)[:5]
    only_plendor = sorted(got - want)[:5]
    return "only bgolly: %s; only plendor: %s" % (only_bgolly, only_plendor)


def main():
    plendor = sys.argv[1]
    args = sys.argv[2:]
    tessary = None
    if args[:1] == ["--tessary"]:
        tessary, args = args[1], args[2:]
    large = args[:1] == ["--large"]
    files = args[1:] if large else args
    if shutil.which("bgolly") is None:
        print("SKIP: bgolly is not installed (Debian package golly)")
        return 77
    if any(f.startswith("golly:") for f in files) and not os.path.isdir(GOLLY_PATTERNS):
        print("SKIP: Golly's patterns are not installed at " + GOLLY_PATTERNS)
        return 77
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        if large:
            files = files + large_patterns(tmp)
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
            line = run.stdout.strip("\n")
            got = normalised(line_cells(line))
            wrong = read_back(plendor, tessary, line, tmp) if got == want else None
            if got != want:
                print("%s: %d cells from bgolly, %d from plendor; %s"
                      % (name, len(want), len(got), first_difference(want, got)))
                failed = 1
            elif wrong is not None:
                print("%s: %s" % (os.path.basename(name), wrong))
                failed = 1
            else:
                print("%s: %d cells alike, line of %d characters read back" % (
                    os.path.basename(name), len(got), len(line)))
    return failed


if __name__ == "__main__":
    sys.exit(main())
