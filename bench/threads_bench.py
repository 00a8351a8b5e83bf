#!/usr/bin/env python3
"""Speed-up of quarrix on several threads, same bytes out.

    python3 bench/threads_bench.py [--quarrix build/search/quarrix] [--threads 1,2,4,8,all]
                                   [--workloads gliders,glider,soups,soup64]

Runs searches of a few seconds to a minute of single-core work with each
thread count, checks that every output is byte for byte that of -threads 1,
and prints for each the wall time, the speed-up over one thread and the
efficiency (speed-up / threads). "all" is the processors this process may
run on. Exits 1 when an output differs. The workloads:

  gliders  35 small objects x 4 gliders, contact generations 1 to 12,
           evaluated 20,000 generations deep with a census (140 units)
  glider   the small objects x one glider with a census (35 units)
  soups    20 soups of 16 x 16 x one glider with a census (20 units)
  soup64   one soup of 64 x 64 x the 4 gliders (4 units)
"""

import argparse
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LISTS = os.path.join(ROOT, "examples", "lists")
DATA = os.path.join(ROOT, "bench", "data")
WORKLOADS = {
    "gliders": ["-pat", os.path.join(LISTS, "small_objects.txt"), os.path.join(LISTS, "gliders.txt"),
                "-nph", "4", "-tc", "1", "12", "-gen", "20000", "-census", "-prio", "0"],
    "glider": ["-pat", os.path.join(LISTS, "small_objects.txt"), os.path.join(LISTS, "glider.txt"),
               "-nph", "4", "-tc", "1", "12", "-gen", "2000", "-census", "-prio", "0"],
    "soups": ["-pat", os.path.join(DATA, "soups16.txt"), os.path.join(LISTS, "glider.txt"),
              "-nph", "4", "-tc", "1", "6", "-gen", "1000", "-census", "-prio", "0"],
    "soup64": ["-pat", os.path.join(DATA, "soup64.txt"), os.path.join(LISTS, "gliders.txt"),
               "-nph", "4", "-tc", "1", "6", "-gen", "500", "-prio", "0"],
}


def run_workload(quarrix, search, counts):
    """Prints one table; returns whether every output was that of the first count."""
    shown = [os.path.relpath(a, ROOT) if os.path.isabs(a) else a for a in search]
    print(f"search: quarrix {' '.join(shown)}")
    print(f"{'threads':>7} {'seconds':>8} {'speed-up':>9} {'efficiency':>11}  identical")
    first, base, same_all = None, None, True
    for n in counts:
        start = time.perf_counter()
        out = subprocess.run([quarrix, *search, "-threads", str(n)], check=True, stdout=subprocess.PIPE).stdout
        seconds = time.perf_counter() - start
        if first is None:
            first, base = out, seconds
        same = out == first
        same_all &= same
        speed = base / seconds
        print(f"{n:>7} {seconds:>8.2f} {speed:>8.2f}x {speed / n:>11.2f}  {'yes' if same else 'NO'}", flush=True)
    return same_all


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quarrix", default=os.path.join(ROOT, "build", "search", "quarrix"))
    parser.add_argument("--threads", default="1,2,4,8,all")
    parser.add_argument("--workloads", default="gliders", help="comma-separated, of " + ", ".join(WORKLOADS))
    options = parser.parse_args()
    available = len(os.sched_getaffinity(0))
    counts = [available if t == "all" else int(t) for t in options.threads.split(",")]
    print(f"{available} processors available; load average {os.getloadavg()[0]:.1f}")
    same = True
    for name in options.workloads.split(","):
        if name not in WORKLOADS:
            parser.error(f"no workload {name!r}")
        print(f"{name}:")
        same &= run_workload(options.quarrix, WORKLOADS[name], counts)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
