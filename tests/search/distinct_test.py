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
- Every documented split of a -distinct run joins into the one run's bytes:
  threads; -units ranges and shards run with -distinct -key (or -key alone)
  and joined with quarrix -join; a stop and the command its message gives.
  A split that cannot be joined is refused.
"""

import collections
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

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


def run(quarrix, *args, stdin=None):
    done = subprocess.run([quarrix, *args], capture_output=True, input=stdin)
    return done.returncode, done.stdout, done.stderr.decode()


def join(quarrix, parts, *args):
    status, out, err = run(quarrix, "-join", *args, stdin=b"".join(parts))
    expect(status, 0, f"quarrix -join {' '.join(args)}: {err}")
    return out


def test_splits(q):
    """Threads, -units ranges and shards, joined, give the one run's bytes."""
    search = ["-pat", GLIDERS, GLIDERS, "-nph", "4", "-tc", "5", "8", "-gen", "600"]
    one = run(q, *search, "-distinct", "-threads", "1")[1]
    one_keyed = run(q, *search, "-distinct", "-key", "-threads", "1")[1]
    expect(run(q, *search, "-distinct", "-threads", "4")[1] == one, True, "-distinct on four threads")
    ranges = [("1", "5"), ("6", "11"), ("12", "16")]
    for extra in (["-distinct", "-key"], ["-key"]):
        parts = [run(q, *search, *extra, "-units", *r)[1] for r in ranges]
        expect(join(q, parts) == one, True, f"-units parts with {' '.join(extra)}, joined")
        expect(join(q, parts, "-key") == one_keyed, True, f"-units parts with {' '.join(extra)}, joined -key")
        shards = [run(q, *search, *extra, "-shard", f"{k}/5")[1] for k in range(1, 6)]
        expect(join(q, shards) == one, True, f"five shards with {' '.join(extra)}, joined")
    for split in (["-units", "1", "8"], ["-shard", "2/4"]):
        status, out, err = run(q, *search, "-distinct", *split)
        expect((status, out, err), (2, b"", f'quarrix: option "-distinct" with "{split[0]}" needs "-key": run '
                                             f"every part with -distinct -key and join their outputs, in unit "
                                             f"order, with quarrix -join\n"), f"-distinct {split[0]} without -key")
    # Lines without a key stop the join, after the lines before them.
    status, out, err = run(q, "-join", stdin=one_keyed + one)
    bad = one_keyed.count(b"\n") + 1
    expect((status, out == one, err),
           (1, True, f"quarrix: standard input line {bad} has no key field: join the lines of runs made with -key\n"),
           "-join on lines without a key")


def test_stop(q, keyed):
    """A -distinct run stopped by SIGINT, gone on with as its message says."""
    search = ["-pat", os.path.join(EX, "lists", "still_lifes.txt"), GLIDERS, "-nph", "4", "-tc", "5", "8",
              "-gen", "600", "-census", "-distinct", "-threads", "1"] + (["-key"] if keyed else [])
    whole = run(q, *search)[1]
    name = "-distinct -key" if keyed else "-distinct"
    with tempfile.TemporaryFile() as out:
        with subprocess.Popen([q, *search], stdout=out, stderr=subprocess.PIPE) as child:
            # Stopped once the first lines are out, long before the last.
            deadline = time.time() + 60
            while os.fstat(out.fileno()).st_size == 0 and child.poll() is None and time.time() < deadline:
                time.sleep(0.01)
            child.send_signal(signal.SIGINT)
            err = child.communicate(timeout=60)[1].decode()
        out.seek(0)
        first = out.read()
    if child.returncode == 0:
        print(f"note: {name}: the run ended before SIGINT arrived; nothing to check")
        return
    expect(child.returncode, 130, f"{name} stopped: {err}")
    if keyed:
        said = re.search(r"to go on, run the same command with -units (\d+) (\d+) and join the two outputs, "
                         r"this one first: cat THIS NEXT \| quarrix -join -key$", err)
        expect(said is not None, True, f"{name} stopped: no join in {err!r}")
        if said is not None:
            following = run(q, *search, "-units", said.group(1), said.group(2))[1]
            expect(join(q, [first, following], "-key") == whole, True, f"{name} stopped and joined")
    else:
        said = re.search(r"-distinct lines without -key cannot be joined to another run's: to go on, run the "
                         r"same command again and append its output from its line (\d+) on \(tail -n \+\1\)$", err)
        expect(said is not None, True, f"{name} stopped: no way on in {err!r}")
        if said is not None:
            again = run(q, *search)[1].splitlines(keepends=True)
            expect(first + b"".join(again[int(said.group(1)) - 1:]) == whole, True, f"{name} stopped, gone on")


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
               join(q, [run(q, *long_units, "-distinct", "-key", "-threads", threads)[1]]).decode().splitlines(),
               f"units past a megabyte, -threads {threads}: -key folded by text differs from -distinct")
        expect(lines(q, *long_units, "-distinct", "-key", "-threads", threads), kept,
               f"units past a megabyte, -threads {threads}: -distinct -key differs from the fold")
    afar_facts(q)
    test_splits(q)
    test_stop(q, keyed=True)
    test_stop(q, keyed=False)
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
