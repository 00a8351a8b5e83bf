#!/usr/bin/env python3
"""quarrix writes its pattern lines whole, however long.

    whole_lines_test.py QUARRIX

A is two blocks 9,000 cells apart, B a glider: every collision line runs to
some 18,000 characters and every remainder that keeps the far block as long,
far past the 8,190 characters at which the writer used to cut them. Each
line's collision field must be A with B at its phase and place (-where),
cell for cell; each shown remainder must hold as many live cells as the line's
population; nothing may be said on standard error.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from life_reference import life  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GLIDER = os.path.join(ROOT, "examples", "lists", "glider.txt")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def cells_of(line):
    """The live cells of a pattern line, from its top left corner."""
    cells, x, y = set(), 0, 0
    for ch in line:
        if ch == "!":
            x, y = 0, y + 1
            continue
        if ch == "*":
            cells.add((x, y))
        x += 1
    return cells


def moved(cells):
    if not cells:
        return cells
    mx, my = min(x for x, _ in cells), min(y for _, y in cells)
    return {(x - mx, y - my) for x, y in cells}


def main():
    quarrix = os.path.abspath(sys.argv[1])
    far = "**" + "." * 8998 + "**!**" + "." * 8998 + "**!"
    a = cells_of(far)
    with open(GLIDER) as f:
        glider = cells_of(f.read().split()[0])
    phases = [glider]
    for _ in range(3):
        phases.append(life(phases[-1]))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "far_blocks.txt")
        with open(path, "w") as f:
            f.write(far + "\n")
        done = subprocess.run([quarrix, "-pat", path, GLIDER, "-nph", "4", "-tc", "5", "5", "-gen", "200",
                               "-where"], capture_output=True, text=True)
    check(done.returncode == 0 and done.stderr == "", f"status {done.returncode}, stderr {done.stderr!r}")
    lines = done.stdout.splitlines()
    check(len(lines) > 0, "no lines")
    longest_remainder = 0
    for line in lines:
        fields = line.split(" ")
        where = dict(f.split("=", 1) for f in fields if "=" in f)
        phase, bx, by = int(where["phase"]), int(where["bx"]), int(where["by"])
        placed = a | {(x + bx, y + by) for x, y in phases[phase - 1]}
        check(moved(cells_of(fields[0])) == moved(placed),
              f"the collision of phase {phase} at {bx} {by} is not A and B whole")
        if fields[1] != "not_shown":
            longest_remainder = max(longest_remainder, len(fields[1]))
            check(len(cells_of(fields[1])) == int(fields[2]),
                  f"the remainder of phase {phase} at {bx} {by} holds {len(cells_of(fields[1]))} cells, "
                  f"its population is {fields[2]}")
    check(min(len(line.split(" ")[0]) for line in lines) > 8190, "a collision line is not past 8190 characters")
    check(longest_remainder > 8190, "no remainder is past 8190 characters")
    if failures:
        sys.exit(1)
    print(f"ok: {len(lines)} lines whole, the longest remainder {longest_remainder} characters")


if __name__ == "__main__":
    main()
