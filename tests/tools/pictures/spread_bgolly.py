#!/usr/bin/env python3
"""tessary -spread checked by Golly: the grid of a file of report lines, run
for G generations by bgolly, holds exactly the cells that each block would
hold run on its own (by a small Life step here), for the "#P" blocks and for
-rle alike. bgolly writes no position, so the cells are compared from their
top-left corner. A grid without -spread is also run, to show that the input
is one whose blocks do meet.

    spread_bgolly.py TESSARY INPUT

bgolly is the one named by $TESSARY_BGOLLY, else "bgolly" on PATH; without
one the test is skipped (status 77).
"""
import os
import re
import subprocess
import sys
import tempfile

from picture_tools import bgolly_or_skip, fail, life, pattern_cells

GENERATIONS = 1000
# Close enough for the gliders of the input to hit other blocks.
CLOSE = ["-space", "20", "-maxcol", "100"]


def rle_cells(text):
    """The live cells of an RLE document, as a set of (x, y) from its Pos."""
    x0 = y0 = 0
    body = []
    for line in text.splitlines():
        found = re.match(r"#CXRLE Pos=(-?\d+),(-?\d+)", line)
        if found:
            x0, y0 = int(found.group(1)), int(found.group(2))
        elif not line.startswith("#") and not line.startswith("x"):
            body.append(line.strip())
    cells, x, y, count = set(), 0, 0, ""
    for c in "".join(body):
        if c.isdigit():
            count += c
            continue
        n = int(count) if count else 1
        count = ""
        if c == "o":
            cells.update((x0 + x + i, y0 + y) for i in range(n))
            x += n
        elif c == "b":
            x += n
        elif c == "$":
            y, x = y + n, 0
        elif c == "!":
            break
    return cells


def normal(cells):
    if not cells:
        return frozenset()
    x0 = min(x for x, _ in cells)
    y0 = min(y for _, y in cells)
    return frozenset((x - x0, y - y0) for x, y in cells)


def run_golly(bgolly, path, generations):
    out = path + ".out.rle"
    run = subprocess.run([bgolly, "-q", "-q", "-a", "QuickLife", "-m", str(generations),
                          "-o", out, path], capture_output=True, timeout=120, check=False)
    if run.returncode != 0 or not os.path.exists(out):
        fail(f"bgolly on {path}: status {run.returncode}, {run.stdout!r} {run.stderr!r}")
    with open(out) as f:
        return rle_cells(f.read())


def tessary_file(tessary, args, text, path):
    with open(path, "wb") as out:
        subprocess.run([tessary] + args, input=text, stdout=out, check=True)
    return path


def main():
    tessary, source = sys.argv[1], sys.argv[2]
    bgolly = bgolly_or_skip()
    with open(source, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    spread = CLOSE + ["-spread", str(GENERATIONS)]

    with tempfile.TemporaryDirectory() as work:
        # Each block alone, placed where the spread grid puts it: its
        # "#CXRLE Pos" is the block's own position there.
        layout = open(tessary_file(tessary, ["-rle"] + spread, b"".join(lines),
                                   os.path.join(work, "grid.rle"))).read()
        positions = re.findall(r"#C block \d+ at (-?\d+) (-?\d+)", layout)
        if len(positions) != len(lines):
            fail(f"{len(positions)} blocks named for {len(lines)} lines")
        expected = set()
        alone_close = set()
        for number, (line, (x, y)) in enumerate(zip(lines, positions)):
            alone = life(pattern_cells(line.rstrip(b"\r\n")), GENERATIONS)
            expected.update((cx + int(x), cy + int(y)) for cx, cy in alone)
            # Where the close layout puts the block.
            cx0, cy0 = 20 * (number % 5), 20 * (number // 5)
            alone_close.update((cx + cx0, cy + cy0) for cx, cy in alone)
        expected = normal(expected)

        for kind, args in (("rle", ["-rle"]), ("life", ["-header"])):
            path = tessary_file(tessary, args + spread, b"".join(lines),
                                os.path.join(work, "spread." + kind))
            found = normal(run_golly(bgolly, path, GENERATIONS))
            if found != expected:
                fail(f"{kind} -spread {GENERATIONS}: {len(found)} cells at generation "
                     f"{GENERATIONS}, {len(expected)} expected from the blocks alone")
        # The close layout lets these blocks meet: the check above has
        # something to catch.
        close = run_golly(bgolly, tessary_file(tessary, ["-rle"] + CLOSE, b"".join(lines),
                                               os.path.join(work, "close.rle")), GENERATIONS)
        if normal(close) == normal(alone_close):
            fail("the blocks of the input do not meet even without -spread: pick another input")
    print(f"ok: {len(lines)} blocks spread for {GENERATIONS} generations evolve as they "
          f"would alone ({len(expected)} cells)")


if __name__ == "__main__":
    main()
