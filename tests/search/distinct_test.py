#!/usr/bin/env python3
"""quarrix -distinct and -key on Life facts.

    distinct_test.py QUARRIX

- A glider from any of the four directions meets a block in 7 distinct ways
  (6 that interact and one pass-by), however many contact generations and
  phases the search looks at: every collision recurs in any window.
- Two gliders collide in 71 distinct ways (and pass by in 7 more), the
  figure of the published glider-glider surveys.
- A block is symmetric: the 14 collisions of one glider direction fold in
  mirror pairs to 7.
- -key with a plain text fold (first line of each key, in order) over the
  shards of a run equals -distinct.
- So does it for units whose lines pass the megabyte at which a unit passes
  them on before it ends, on one thread and on four.
"""

import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EX = os.path.join(ROOT, "examples")
SOUPS = os.path.join(ROOT, "bench", "data", "soups16.txt")
BLOCK = os.path.join(EX, "still_lifes", "block.txt")
GLIDER = os.path.join(EX, "lists", "glider.txt")
GLIDERS = os.path.join(EX, "lists", "gliders.txt")
failures = []


def lines(quarrix, *args):
    done = subprocess.run([quarrix, *args], capture_output=True, check=True)
    return done.stdout.decode().splitlines()


def expect(got, want, what):
    if got != want:
        failures.append(what)
        print(f"FAIL: {what}: {got}, expected {want}")


def first_of_each_key(keyed):
    """awk '!seen[$NF]++': the first line of each key, in order."""
    first = {}
    for line in keyed:
        first.setdefault(line.rsplit(" ", 1)[1], line)
    return list(first.values())


def main():
    q = os.path.abspath(sys.argv[1])
    for tc in (("5", "5"), ("5", "8"), ("6", "9"), ("5", "12")):
        for nph in ("4", "8"):
            got = len(lines(q, "-pat", BLOCK, GLIDERS, "-nph", nph, "-tc", *tc, "-distinct"))
            expect(got, 7, f"block x gliders, -nph {nph} -tc {' '.join(tc)}")
    for tc in (("5", "8"), ("5", "12")):
        found = lines(q, "-pat", GLIDERS, GLIDERS, "-nph", "4", "-tc", *tc, "-gen", "600",
                      "-distinct")
        expect(sum(1 for line in found if not line.endswith(" none")), 71,
               f"glider x glider collisions, -tc {' '.join(tc)}")
        expect(sum(1 for line in found if line.endswith(" none")), 7,
               f"glider x glider pass-bys, -tc {' '.join(tc)}")
    one_side = lines(q, "-pat", BLOCK, GLIDER, "-nph", "4", "-tc", "5", "5")
    expect((len(one_side), len(lines(q, "-pat", BLOCK, GLIDER, "-nph", "4", "-tc", "5", "5", "-distinct"))),
           (14, 7), "one glider direction against a block, mirror pairs folded")

    search = ["-pat", GLIDERS, GLIDERS, "-nph", "4", "-tc", "5", "8", "-gen", "300"]
    distinct = lines(q, *search, "-distinct")
    keyed = [line for k in range(1, 4) for line in lines(q, *search, "-key", "-shard", f"{k}/3")]
    kept = first_of_each_key(keyed)
    expect([line.rsplit(" ", 1)[0] for line in kept], distinct,
           "shards with -key folded by text differ from -distinct")
    expect(lines(q, *search, "-distinct", "-key"), kept,
           "-distinct -key keeps the first line of each key, with its key")

    # Each of these units lists more than a megabyte of collisions.
    long_units = ["-pat", SOUPS, GLIDERS, "-nph", "4", "-tc", "1", "60", "-units", "1", "3"]
    kept = first_of_each_key(lines(q, *long_units, "-key"))
    for threads in ("1", "4"):
        expect([line.rsplit(" ", 1)[0] for line in kept],
               lines(q, *long_units, "-distinct", "-threads", threads),
               f"units past a megabyte, -threads {threads}: -key folded by text differs from -distinct")
        expect(lines(q, *long_units, "-distinct", "-key", "-threads", threads), kept,
               f"units past a megabyte, -threads {threads}: -distinct -key differs from the fold")
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
