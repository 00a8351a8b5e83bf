#!/usr/bin/env python3
"""Speed-up of quarrix on several threads, same bytes out.

    python3 bench/threads_bench.py [--quarrix build/search/quarrix] [--threads 1,2,4,8,all]

Runs one search of about a minute's single-core work (35 small objects x 4
gliders, contact generations 1 to 12, evaluated 20,000 generations deep
with a census of what is left) with each thread count, checks that every
output is byte for byte that of -threads 1, and prints for each the wall
time, the speed-up over one thread and the efficiency (speed-up / threads).
"all" is the processors this process may run on. Exits 1 when an output
differs.
"""

import argparse
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LISTS = os.path.join(ROOT, "examples", "lists")
SEARCH = ["-pat", os.path.join(LISTS, "small_objects.txt"), os.path.join(LISTS, "gliders.txt"),
          "-nph", "4", "-tc", "1", "12", "-gen", "20000", "-census", "-prio", "0"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quarrix", default=os.path.join(ROOT, "build", "search", "quarrix"))
    parser.add_argument("--threads", default="1,2,4,8,all")
    options = parser.parse_args()
    available = len(os.sched_getaffinity(0))
    counts = [available if t == "all" else int(t) for t in options.threads.split(",")]
    shown = [os.path.relpath(a, ROOT) if os.path.isabs(a) else a for a in SEARCH]
    print(f"{available} processors available; search: quarrix {' '.join(shown)}")
    print(f"{'threads':>7} {'seconds':>8} {'speed-up':>9} {'efficiency':>11}  identical")
    first, base, differ = None, None, False
    for n in counts:
        start = time.perf_counter()
        out = subprocess.run([options.quarrix, *SEARCH, "-threads", str(n)], check=True,
                             stdout=subprocess.PIPE).stdout
        seconds = time.perf_counter() - start
        if first is None:
            first, base = out, seconds
        same = out == first
        differ |= not same
        speed = base / seconds
        print(f"{n:>7} {seconds:>8.2f} {speed:>8.2f}x {speed / n:>11.2f}  {'yes' if same else 'NO'}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
