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
- With -afar the window no longer decides the classes: two gliders give the
  71 and 7 for -tc 1 8, 1 16 and 3 20 alike, the same keys each time; so do
  a glider and a block; one glider tried in 4 orientations gives the classes
  of the four gliders written by hand; and against a canoe every glider
  path (its direction and the line it flies on) is one class, where a window
  from generation 5 without -afar counts a pass-by path (and its mirror
  image) twice.
"""

import collections
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EX = os.path.join(ROOT, "examples")
SOUPS = os.path.join(ROOT, "bench", "data", "soups16.txt")
BLOCK = os.path.join(EX, "still_lifes", "block.txt")
CANOE = os.path.join(EX, "still_lifes", "canoe.txt")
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


def key_of(line):
    return line.rsplit(" key=", 1)[1]


def keys_per_path(lines_where):
    """The keys of each glider path: the orientation's direction (glider.txt
    flies down and right; orientation k is it turned k - 1 quarters
    clockwise) and the line the glider flies on, dy * bx - dx * by."""
    direction = {1: (1, 1), 2: (-1, 1), 3: (-1, -1), 4: (1, -1)}
    paths = collections.defaultdict(set)
    for line in lines_where:
        fields = dict(w.split("=", 1) for w in line.split() if "=" in w)
        dx, dy = direction[int(fields["o"])]
        paths[(fields["o"], dy * int(fields["bx"]) - dx * int(fields["by"]))].add(fields["key"])
    return paths


def afar_facts(q):
    windows = (("1", "8"), ("1", "16"), ("3", "20"))
    two_gliders = []
    for tc in windows:
        found = lines(q, "-pat", GLIDER, GLIDERS, "-nph", "4", "-tc", *tc, "-gen", "300", "-afar",
                      "-distinct", "-key")
        expect(sum(1 for line in found if " none key=" not in line), 71,
               f"glider x glider collisions from afar, -tc {' '.join(tc)}")
        expect(sum(1 for line in found if " none key=" in line), 7,
               f"glider x glider pass-bys from afar, -tc {' '.join(tc)}")
        two_gliders.append(sorted(key_of(line) for line in found))
        turned = lines(q, "-pat", GLIDER, GLIDER, "-orient", "4", "-nph", "4", "-tc", *tc, "-gen", "300",
                       "-afar", "-distinct", "-key")
        expect(sorted(key_of(line) for line in turned), two_gliders[-1],
               f"-orient 4 against the gliders by hand, -tc {' '.join(tc)}")
    expect(two_gliders[1:], two_gliders[:1] * 2, "glider x glider classes differ between windows")
    block = [sorted(key_of(line) for line in lines(q, "-pat", BLOCK, GLIDERS, "-nph", "4", "-tc", *tc,
                                                       "-gen", "600", "-afar", "-distinct", "-key"))
             for tc in windows]
    expect(len(block[0]), 7, "glider x block classes from afar")
    expect(block[1:], block[:1] * 2, "glider x block classes differ between windows")
    canoe = ["-pat", CANOE, GLIDER, "-orient", "4", "-nph", "4", "-gen", "600", "-where", "-key"]
    for tc in windows:
        paths = keys_per_path(lines(q, *canoe, "-tc", *tc, "-afar"))
        expect(max(len(keys) for keys in paths.values()), 1,
               f"a glider path against a canoe in two classes, -tc {' '.join(tc)}")
    paths = keys_per_path(lines(q, *canoe, "-tc", "5", "8"))
    # The pass-by path of the issue and its mirror image in the canoe's
    # diagonal.
    expect(sum(1 for keys in paths.values() if len(keys) > 1), 2,
           "without -afar, -tc 5 8 splits a glider path against a canoe")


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
    afar_facts(q)
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
